<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>NudgeRules</name>
    <message>
        <source>paused until resumed</source>
        <translation>pausiert bis zur Fortsetzung</translation>
    </message>
    <message>
        <source>paused until %1</source>
        <translation>pausiert bis %1</translation>
    </message>
    <message>
        <source>paused: screen locked</source>
        <translation>pausiert: Bildschirm gesperrt</translation>
    </message>
    <message>
        <source>paused: screen locked since %1</source>
        <translation>pausiert: Bildschirm gesperrt seit %1</translation>
    </message>
    <message>
        <source>paused: on battery</source>
        <translation>pausiert: Akkubetrieb</translation>
    </message>
    <message>
        <source>paused: on battery at %1 %</source>
        <translation>pausiert: Akkubetrieb bei %1 %</translation>
    </message>
    <message>
        <source>paused: outside working hours until %1</source>
        <translation>pausiert: außerhalb der Arbeitszeit bis %1</translation>
    </message>
    <message>
        <source>paused: away since %1</source>
        <translation>pausiert: abwesend seit %1</translation>
    </message>
    <message>
        <source>paused: no external display</source>
        <translation>pausiert: kein externer Bildschirm</translation>
    </message>
    <message>
        <source>paused: %1 does not run</source>
        <translation>pausiert: %1 läuft nicht</translation>
    </message>
    <message>
        <source>paused: none of %1 runs</source>
        <translation>pausiert: keins von %1 läuft</translation>
    </message>
    <message>
        <source>paused: a full-screen window is in front</source>
        <translation>pausiert: ein Vollbildfenster ist im Vordergrund</translation>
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
        <translation>Info</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TfRules</name>
    <message>
        <source>quivvoPad - When To Pause</source>
        <translation>quivvoPad – Wann pausieren</translation>
    </message>
    <message>
        <source>Pause While Locked :</source>
        <translation>Pause bei Sperre:</translation>
    </message>
    <message>
        <source>Pause On Battery :</source>
        <translation>Pause im Akkubetrieb:</translation>
    </message>
    <message>
        <source>Only Below :</source>
        <translation>Nur unter:</translation>
    </message>
    <message>
        <source>% charge</source>
        <translation>% Ladung</translation>
    </message>
    <message>
        <source>0: at any charge</source>
        <translation>0: bei jeder Ladung</translation>
    </message>
    <message>
        <source>Working Hours Only :</source>
        <translation>Nur zur Arbeitszeit:</translation>
    </message>
    <message>
        <source>From :</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>To :</source>
        <translation>Bis:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TfSettings</name>
    <message>
        <source>quivvoPad Settings</source>
        <translation>quivvoPad-Einstellungen</translation>
    </message>
    <message>
        <source>Run At Start Up :</source>
        <translation>Beim Start ausführen:</translation>
    </message>
    <message>
        <source>Minimize At Start Up :</source>
        <translation>Beim Start minimieren:</translation>
    </message>
    <message>
        <source>Stealth Mode :</source>
        <translation>Tarnmodus:</translation>
    </message>
    <message>
        <source>Run Every :</source>
        <translation>Ausführen alle:</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Mouse Move :</source>
        <translation>Mausbewegung:</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Theme :</source>
        <translation>Design:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>When to pause…</source>
        <translation>Wann pausieren …</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Design</translation>
    </message>
</context>
<context>
    <name>TfSplashScreen</name>
    <message>
        <source>Splash Screen</source>
        <translation>Startbildschirm</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen …</translation>
    </message>
</context>
<context>
    <name>TfUpdate</name>
    <message>
        <source>quivvoPad - Check For Update</source>
        <translation>quivvoPad – Nach Aktualisierung suchen</translation>
    </message>
    <message>
        <source>     quivvoPad Updates</source>
        <translation>     quivvoPad-Aktualisierungen</translation>
    </message>
    <message>
        <source>CHECK FOR UPDATES</source>
        <translation>NACH AKTUALISIERUNGEN SUCHEN</translation>
    </message>
    <message>
        <source>This Version :</source>
        <translation>Diese Version:</translation>
    </message>
    <message>
        <source>Available Version :</source>
        <translation>Verfügbare Version:</translation>
    </message>
    <message>
        <source>INSTALL</source>
        <translation>INSTALLIEREN</translation>
    </message>
</context>
<context>
    <name>ThemeManager</name>
    <message>
        <source>Style &apos;%1&apos; not found</source>
        <translation>Design „%1“ nicht gefunden</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TquivvoForm</name>
    <message>
        <source>Idle Time :</source>
        <translation>Leerlaufzeit:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Settings	Ctrl+S</source>
        <translation>Einstellungen	Ctrl+S</translation>
    </message>
    <message>
        <source>About	Ctrl+A</source>
        <translation>Info	Ctrl+A</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>&amp;Quit	Ctrl+Q</source>
        <translation>&amp;Beenden	Ctrl+Q</translation>
    </message>
</context>
<context>
    <name>UpdateFetcher</name>
    <message>
        <source>1 second</source>
        <translation>1 Sekunde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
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
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>The update document is larger than %1</source>
        <translation>Das Aktualisierungsdokument ist größer als %1</translation>
    </message>
    <message>
        <source>The secure connection to the update server %1 failed: its certificate or TLS handshake was not accepted (%2)</source>
        <translation>Die sichere Verbindung zum Aktualisierungsserver %1 ist fehlgeschlagen: Sein Zertifikat oder der TLS-Handshake wurde nicht akzeptiert (%2)</translation>
    </message>
    <message>
        <source>Could not fetch the update document from %1: %2</source>
        <translation>Das Aktualisierungsdokument konnte nicht von %1 abgerufen werden: %2</translation>
    </message>
    <message>
        <source>The update server did not answer within %1: the request timed out</source>
        <translation>Der Aktualisierungsserver hat nicht innerhalb von %1 geantwortet: Zeitüberschreitung der Anfrage</translation>
    </message>
    <message>
        <source>The update check was interrupted before the server answered</source>
        <translation>Die Suche nach Aktualisierungen wurde unterbrochen, bevor der Server geantwortet hat</translation>
    </message>
    <message>
        <source>The update address &quot;%1&quot; is not an http or https address</source>
        <translation>Die Aktualisierungsadresse „%1“ ist keine http- oder https-Adresse</translation>
    </message>
    <message>
        <source>Too many redirections (more than %1) while fetching the update document</source>
        <translation>Zu viele Weiterleitungen (mehr als %1) beim Abrufen des Aktualisierungsdokuments</translation>
    </message>
    <message>
        <source>The update server redirected to &quot;%1&quot;, which is not an http or https address</source>
        <translation>Der Aktualisierungsserver hat nach „%1“ weitergeleitet, was keine http- oder https-Adresse ist</translation>
    </message>
    <message>
        <source>The update server redirected from a secure address to the insecure &quot;%1&quot;; the update document would not be authenticated there</source>
        <translation>Der Aktualisierungsserver hat von einer sicheren Adresse an die unsichere Adresse „%1“ weitergeleitet; dort wäre das Aktualisierungsdokument nicht authentifiziert</translation>
    </message>
    <message>
        <source>Unknown character set &quot;%1&quot; in the update server&apos;s answer</source>
        <translation>Unbekannter Zeichensatz „%1“ in der Antwort des Aktualisierungsservers</translation>
    </message>
</context>
<context>
    <name>quivvo::ActivityIndicator</name>
    <message>
        <source>Busy</source>
        <translation>Beschäftigt</translation>
    </message>
</context>
<context>
    <name>quivvo::NumberBox</name>
    <message>
        <source>Increase</source>
        <translation>Erhöhen</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>Verringern</translation>
    </message>
</context>
<context>
    <name>quivvo::ProgressStatus</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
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
        <translation>Daten für „%1“ konnten nicht gesetzt werden</translation>
    </message>
</context>
<context>
    <name>quivvo::TfAbout</name>
    <message>
        <source>Operation System</source>
        <translation>Betriebssystem</translation>
    </message>
</context>
<context>
    <name>quivvo::TfRules</name>
    <message>
        <source>The working hours cannot begin and end at the same time; this change is not stored.</source>
        <translation>Die Arbeitszeit kann nicht zur selben Uhrzeit beginnen und enden; diese Änderung wird nicht gespeichert.</translation>
    </message>
    <message>
        <source>At least one working day must stay chosen.</source>
        <translation>Mindestens ein Arbeitstag muss ausgewählt bleiben.</translation>
    </message>
    <message>
        <source>The working hours in the settings file cannot be read: %1. The defaults are shown, and are stored once you change the hours.</source>
        <translation>Die Arbeitszeit in der Einstellungsdatei kann nicht gelesen werden: %1. Die Standardwerte werden angezeigt und gespeichert, sobald Sie die Zeiten ändern.</translation>
    </message>
</context>
<context>
    <name>quivvo::TfSplashScreen</name>
    <message>
        <source>%1  ver : %2</source>
        <extracomment>The program&apos;s name, then its version number.</extracomment>
        <translation>%1  Version: %2</translation>
    </message>
</context>
<context>
    <name>quivvo::TfUpdate</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Listenindex außerhalb des gültigen Bereichs (%1)</translation>
    </message>
    <message>
        <source>There is a new version available : %1</source>
        <translation>Eine neue Version ist verfügbar: %1</translation>
    </message>
    <message>
        <source>You have the most current version : %1</source>
        <translation>Sie haben die aktuellste Version: %1</translation>
    </message>
    <message>
        <source>Checking for update...</source>
        <translation>Suche nach Aktualisierungen …</translation>
    </message>
    <message>
        <source>Feature not yet complete, please visit %1 to download the latest version</source>
        <translation>Funktion noch nicht fertig, bitte besuchen Sie %1, um die neueste Version herunterzuladen</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleShortcut</name>
    <message>
        <source>This desktop does not let programs set a shortcut of their own. Bind &quot;quivvoPad --toggle&quot; to keys in the desktop&apos;s keyboard settings instead.</source>
        <translation>Diese Arbeitsumgebung lässt Programme keine eigenen Tastenkürzel festlegen. Legen Sie „quivvoPad --toggle“ stattdessen in den Tastatureinstellungen der Arbeitsumgebung auf eine Taste.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a key combination. Choose other keys.</source>
        <translation>„%1“ ist keine Tastenkombination. Wählen Sie andere Tasten.</translation>
    </message>
    <message>
        <source>%1 is in use by another program. Choose other keys.</source>
        <translation>%1 wird von einem anderen Programm verwendet. Wählen Sie andere Tasten.</translation>
    </message>
    <message>
        <source>This keyboard has no key for %1. Choose other keys.</source>
        <translation>Diese Tastatur hat keine Taste für %1. Wählen Sie andere Tasten.</translation>
    </message>
    <message>
        <source>The desktop did not allow the shortcut %1.</source>
        <translation>Die Arbeitsumgebung hat das Tastenkürzel %1 nicht erlaubt.</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleSwitch</name>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>quivvo::TquivvoForm</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 Minuten</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 Minuten</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 Stunden</translation>
    </message>
    <message>
        <source>Until resumed</source>
        <translation>Bis zur Fortsetzung</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>active</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>inaktiv</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>quivvoPad paused until resumed</source>
        <translation>quivvoPad pausiert bis zur Fortsetzung</translation>
    </message>
    <message>
        <source>quivvoPad keeps the session awake</source>
        <translation>quivvoPad hält die Sitzung wach</translation>
    </message>
    <message>
        <source>quivvoPad: %1</source>
        <translation>quivvoPad: %1</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 minute</source>
        <translation>quivvoPad hält die Sitzung nicht mehr wach: Sie sind seit 1 Minute abwesend</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 minutes</source>
        <translation>quivvoPad hält die Sitzung nicht mehr wach: Sie sind seit %1 Minuten abwesend</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 hour</source>
        <translation>quivvoPad hält die Sitzung nicht mehr wach: Sie sind seit 1 Stunde abwesend</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 hours</source>
        <translation>quivvoPad hält die Sitzung nicht mehr wach: Sie sind seit %1 Stunden abwesend</translation>
    </message>
</context>
</TS>
