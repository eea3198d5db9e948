<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="en">
<context>
    <name>NudgeRules</name>
    <message>
        <source>paused until resumed</source>
        <translation>gepauzeerd tot hervatten</translation>
    </message>
    <message>
        <source>paused until %1</source>
        <translation>gepauzeerd tot %1</translation>
    </message>
    <message>
        <source>paused: screen locked</source>
        <translation>gepauzeerd: scherm vergrendeld</translation>
    </message>
    <message>
        <source>paused: screen locked since %1</source>
        <translation>gepauzeerd: scherm vergrendeld sinds %1</translation>
    </message>
    <message>
        <source>paused: on battery</source>
        <translation>gepauzeerd: op accu</translation>
    </message>
    <message>
        <source>paused: on battery at %1 %</source>
        <translation>gepauzeerd: op accu bij %1 %</translation>
    </message>
    <message>
        <source>paused: outside working hours until %1</source>
        <translation>gepauzeerd: buiten werktijd tot %1</translation>
    </message>
    <message>
        <source>paused: away since %1</source>
        <translation>gepauzeerd: afwezig sinds %1</translation>
    </message>
    <message>
        <source>paused: no external display</source>
        <translation>gepauzeerd: geen extern scherm</translation>
    </message>
    <message>
        <source>paused: %1 does not run</source>
        <translation>gepauzeerd: %1 draait niet</translation>
    </message>
    <message>
        <source>paused: none of %1 runs</source>
        <translation>gepauzeerd: geen van %1 draait</translation>
    </message>
    <message>
        <source>paused: a full-screen window is in front</source>
        <translation>gepauzeerd: een venster op volledig scherm staat vooraan</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate this string to the string &apos;LTR&apos; in left-to-right languages or to &apos;RTL&apos; in right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.</comment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>TfAbout</name>
    <message>
        <source>About</source>
        <translation>Over</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>TfRules</name>
    <message>
        <source>quivvoPad - When To Pause</source>
        <translation>quivvoPad - Wanneer pauzeren</translation>
    </message>
    <message>
        <source>Pause While Locked :</source>
        <translation>Pauzeren bij vergrendeling:</translation>
    </message>
    <message>
        <source>Pause On Battery :</source>
        <translation>Pauzeren op accu:</translation>
    </message>
    <message>
        <source>Only Below :</source>
        <translation>Alleen onder:</translation>
    </message>
    <message>
        <source>% charge</source>
        <translation>% lading</translation>
    </message>
    <message>
        <source>0: at any charge</source>
        <translation>0: bij elke lading</translation>
    </message>
    <message>
        <source>Working Hours Only :</source>
        <translation>Alleen tijdens werktijd:</translation>
    </message>
    <message>
        <source>From :</source>
        <translation>Van:</translation>
    </message>
    <message>
        <source>To :</source>
        <translation>Tot:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>TfSettings</name>
    <message>
        <source>quivvoPad Settings</source>
        <translation>quivvoPad-instellingen</translation>
    </message>
    <message>
        <source>Run At Start Up :</source>
        <translation>Uitvoeren bij opstarten:</translation>
    </message>
    <message>
        <source>Minimize At Start Up :</source>
        <translation>Minimaliseren bij opstarten:</translation>
    </message>
    <message>
        <source>Stealth Mode :</source>
        <translation>Onopvallende modus:</translation>
    </message>
    <message>
        <source>Run Every :</source>
        <translation>Uitvoeren elke:</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>minuten</translation>
    </message>
    <message>
        <source>Mouse Move :</source>
        <translation>Muisbeweging:</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Theme :</source>
        <translation>Thema:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>When to pause…</source>
        <translation>Wanneer pauzeren…</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Thema</translation>
    </message>
</context>
<context>
    <name>TfSplashScreen</name>
    <message>
        <source>Splash Screen</source>
        <translation>Opstartscherm</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Bezig met laden…</translation>
    </message>
</context>
<context>
    <name>TfUpdate</name>
    <message>
        <source>quivvoPad - Check For Update</source>
        <translation>quivvoPad - Controleren op update</translation>
    </message>
    <message>
        <source>     quivvoPad Updates</source>
        <translation>     quivvoPad-updates</translation>
    </message>
    <message>
        <source>CHECK FOR UPDATES</source>
        <translation>CONTROLEREN OP UPDATES</translation>
    </message>
    <message>
        <source>This Version :</source>
        <translation>Deze versie:</translation>
    </message>
    <message>
        <source>Available Version :</source>
        <translation>Beschikbare versie:</translation>
    </message>
    <message>
        <source>INSTALL</source>
        <translation>INSTALLEREN</translation>
    </message>
</context>
<context>
    <name>ThemeManager</name>
    <message>
        <source>Style &apos;%1&apos; not found</source>
        <translation>Stijl ‘%1’ niet gevonden</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
</context>
<context>
    <name>TquivvoForm</name>
    <message>
        <source>Idle Time :</source>
        <translation>Inactieve tijd:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Openen</translation>
    </message>
    <message>
        <source>Settings	Ctrl+S</source>
        <translation>Instellingen	Ctrl+S</translation>
    </message>
    <message>
        <source>About	Ctrl+A</source>
        <translation>Over	Ctrl+A</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Controleren op updates</translation>
    </message>
    <message>
        <source>&amp;Quit	Ctrl+Q</source>
        <translation>&amp;Afsluiten	Ctrl+Q</translation>
    </message>
</context>
<context>
    <name>UpdateFetcher</name>
    <message>
        <source>1 second</source>
        <translation>1 seconde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 seconden</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 KiB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>The update document is larger than %1</source>
        <translation>Het updatedocument is groter dan %1</translation>
    </message>
    <message>
        <source>The secure connection to the update server %1 failed: its certificate or TLS handshake was not accepted (%2)</source>
        <translation>De beveiligde verbinding met de updateserver %1 is mislukt: het certificaat of de TLS-handshake werd niet geaccepteerd (%2)</translation>
    </message>
    <message>
        <source>Could not fetch the update document from %1: %2</source>
        <translation>Kan het updatedocument niet ophalen van %1: %2</translation>
    </message>
    <message>
        <source>The update server did not answer within %1: the request timed out</source>
        <translation>De updateserver antwoordde niet binnen %1: time-out van het verzoek</translation>
    </message>
    <message>
        <source>The update check was interrupted before the server answered</source>
        <translation>De controle op updates werd onderbroken voordat de server antwoordde</translation>
    </message>
    <message>
        <source>The update address &quot;%1&quot; is not an http or https address</source>
        <translation>Het updateadres ‘%1’ is geen http- of https-adres</translation>
    </message>
    <message>
        <source>Too many redirections (more than %1) while fetching the update document</source>
        <translation>Te veel omleidingen (meer dan %1) bij het ophalen van het updatedocument</translation>
    </message>
    <message>
        <source>The update server redirected to &quot;%1&quot;, which is not an http or https address</source>
        <translation>De updateserver leidde om naar ‘%1’, wat geen http- of https-adres is</translation>
    </message>
    <message>
        <source>The update server redirected from a secure address to the insecure &quot;%1&quot;; the update document would not be authenticated there</source>
        <translation>De updateserver leidde om van een beveiligd adres naar het onbeveiligde ‘%1’; daar zou het updatedocument niet geverifieerd zijn</translation>
    </message>
    <message>
        <source>Unknown character set &quot;%1&quot; in the update server&apos;s answer</source>
        <translation>Onbekende tekenset ‘%1’ in het antwoord van de updateserver</translation>
    </message>
</context>
<context>
    <name>quivvo::ActivityIndicator</name>
    <message>
        <source>Busy</source>
        <translation>Bezig</translation>
    </message>
</context>
<context>
    <name>quivvo::NumberBox</name>
    <message>
        <source>Increase</source>
        <translation>Verhogen</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>Verlagen</translation>
    </message>
</context>
<context>
    <name>quivvo::ProgressStatus</name>
    <message>
        <source>Progress</source>
        <translation>Voortgang</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
</context>
<context>
    <name>quivvo::StatusLight</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>quivvo::Tdm</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Kan de gegevens voor ‘%1’ niet instellen</translation>
    </message>
</context>
<context>
    <name>quivvo::TfAbout</name>
    <message>
        <source>Operation System</source>
        <translation>Besturingssysteem</translation>
    </message>
</context>
<context>
    <name>quivvo::TfRules</name>
    <message>
        <source>The working hours cannot begin and end at the same time; this change is not stored.</source>
        <translation>De werktijd kan niet op hetzelfde tijdstip beginnen en eindigen; deze wijziging wordt niet opgeslagen.</translation>
    </message>
    <message>
        <source>At least one working day must stay chosen.</source>
        <translation>Er moet minstens één werkdag gekozen blijven.</translation>
    </message>
    <message>
        <source>The working hours in the settings file cannot be read: %1. The defaults are shown, and are stored once you change the hours.</source>
        <translation>De werktijd in het instellingenbestand kan niet worden gelezen: %1. De standaardwaarden worden getoond en opgeslagen zodra u de tijden wijzigt.</translation>
    </message>
</context>
<context>
    <name>quivvo::TfSplashScreen</name>
    <message>
        <source>%1  ver : %2</source>
        <extracomment>The program&apos;s name, then its version number.</extracomment>
        <translation>%1  versie: %2</translation>
    </message>
</context>
<context>
    <name>quivvo::TfUpdate</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Lijstindex buiten bereik (%1)</translation>
    </message>
    <message>
        <source>There is a new version available : %1</source>
        <translation>Er is een nieuwe versie beschikbaar: %1</translation>
    </message>
    <message>
        <source>You have the most current version : %1</source>
        <translation>U hebt de nieuwste versie: %1</translation>
    </message>
    <message>
        <source>Checking for update...</source>
        <translation>Controleren op updates…</translation>
    </message>
    <message>
        <source>Feature not yet complete, please visit %1 to download the latest version</source>
        <translation>Functie nog niet af, bezoek %1 om de nieuwste versie te downloaden</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleShortcut</name>
    <message>
        <source>This desktop does not let programs set a shortcut of their own. Bind &quot;quivvoPad --toggle&quot; to keys in the desktop&apos;s keyboard settings instead.</source>
        <translation>Deze werkomgeving laat programma&apos;s geen eigen sneltoets instellen. Koppel in plaats daarvan „quivvoPad --toggle” aan toetsen in de toetsenbordinstellingen van de werkomgeving.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a key combination. Choose other keys.</source>
        <translation>„%1” is geen toetscombinatie. Kies andere toetsen.</translation>
    </message>
    <message>
        <source>%1 is in use by another program. Choose other keys.</source>
        <translation>%1 wordt door een ander programma gebruikt. Kies andere toetsen.</translation>
    </message>
    <message>
        <source>This keyboard has no key for %1. Choose other keys.</source>
        <translation>Dit toetsenbord heeft geen toets voor %1. Kies andere toetsen.</translation>
    </message>
    <message>
        <source>The desktop did not allow the shortcut %1.</source>
        <translation>De werkomgeving stond de sneltoets %1 niet toe.</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleSwitch</name>
    <message>
        <source>On</source>
        <translation>Aan</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Uit</translation>
    </message>
</context>
<context>
    <name>quivvo::TquivvoForm</name>
    <message>
        <source>Pause</source>
        <translation>Pauzeren</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 minuten</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 minuten</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 uur</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 uur</translation>
    </message>
    <message>
        <source>Until resumed</source>
        <translation>Tot hervatten</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Hervatten</translation>
    </message>
    <message>
        <source>active</source>
        <translation>actief</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>inactief</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>quivvoPad paused until resumed</source>
        <translation>quivvoPad gepauzeerd tot hervatten</translation>
    </message>
    <message>
        <source>quivvoPad keeps the session awake</source>
        <translation>quivvoPad houdt de sessie wakker</translation>
    </message>
    <message>
        <source>quivvoPad: %1</source>
        <translation>quivvoPad: %1</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 minute</source>
        <translation>quivvoPad houdt de sessie niet meer wakker: u bent al 1 minuut afwezig</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 minutes</source>
        <translation>quivvoPad houdt de sessie niet meer wakker: u bent al %1 minuten afwezig</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 hour</source>
        <translation>quivvoPad houdt de sessie niet meer wakker: u bent al 1 uur afwezig</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 hours</source>
        <translation>quivvoPad houdt de sessie niet meer wakker: u bent al %1 uur afwezig</translation>
    </message>
</context>
</TS>
