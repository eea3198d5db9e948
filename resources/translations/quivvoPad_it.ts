<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>NudgeRules</name>
    <message>
        <source>paused until resumed</source>
        <translation>in pausa fino alla ripresa</translation>
    </message>
    <message>
        <source>paused until %1</source>
        <translation>in pausa fino alle %1</translation>
    </message>
    <message>
        <source>paused: screen locked</source>
        <translation>in pausa: schermo bloccato</translation>
    </message>
    <message>
        <source>paused: screen locked since %1</source>
        <translation>in pausa: schermo bloccato dalle %1</translation>
    </message>
    <message>
        <source>paused: on battery</source>
        <translation>in pausa: a batteria</translation>
    </message>
    <message>
        <source>paused: on battery at %1 %</source>
        <translation>in pausa: a batteria al %1 %</translation>
    </message>
    <message>
        <source>paused: outside working hours until %1</source>
        <translation>in pausa: fuori dall&apos;orario di lavoro fino alle %1</translation>
    </message>
    <message>
        <source>paused: away since %1</source>
        <translation>in pausa: assente dalle %1</translation>
    </message>
    <message>
        <source>paused: no external display</source>
        <translation>in pausa: nessuno schermo esterno</translation>
    </message>
    <message>
        <source>paused: %1 does not run</source>
        <translation>in pausa: %1 non è in esecuzione</translation>
    </message>
    <message>
        <source>paused: none of %1 runs</source>
        <translation>in pausa: nessuno tra %1 è in esecuzione</translation>
    </message>
    <message>
        <source>paused: a full-screen window is in front</source>
        <translation>in pausa: una finestra a schermo intero è in primo piano</translation>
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
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>TfRules</name>
    <message>
        <source>quivvoPad - When To Pause</source>
        <translation>quivvoPad - Quando sospendere</translation>
    </message>
    <message>
        <source>Pause While Locked :</source>
        <translation>Pausa se bloccato:</translation>
    </message>
    <message>
        <source>Pause On Battery :</source>
        <translation>Pausa a batteria:</translation>
    </message>
    <message>
        <source>Only Below :</source>
        <translation>Solo sotto:</translation>
    </message>
    <message>
        <source>% charge</source>
        <translation>% di carica</translation>
    </message>
    <message>
        <source>0: at any charge</source>
        <translation>0: con qualsiasi carica</translation>
    </message>
    <message>
        <source>Working Hours Only :</source>
        <translation>Solo in orario di lavoro:</translation>
    </message>
    <message>
        <source>From :</source>
        <translation>Dalle:</translation>
    </message>
    <message>
        <source>To :</source>
        <translation>Alle:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>TfSettings</name>
    <message>
        <source>quivvoPad Settings</source>
        <translation>Impostazioni di quivvoPad</translation>
    </message>
    <message>
        <source>Run At Start Up :</source>
        <translation>Esegui all&apos;avvio:</translation>
    </message>
    <message>
        <source>Minimize At Start Up :</source>
        <translation>Riduci a icona all&apos;avvio:</translation>
    </message>
    <message>
        <source>Stealth Mode :</source>
        <translation>Modalità invisibile:</translation>
    </message>
    <message>
        <source>Run Every :</source>
        <translation>Esegui ogni:</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>minuti</translation>
    </message>
    <message>
        <source>Mouse Move :</source>
        <translation>Movimento del mouse:</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>pixel</translation>
    </message>
    <message>
        <source>Theme :</source>
        <translation>Tema:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>When to pause…</source>
        <translation>Quando sospendere…</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
</context>
<context>
    <name>TfSplashScreen</name>
    <message>
        <source>Splash Screen</source>
        <translation>Schermata iniziale</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Caricamento…</translation>
    </message>
</context>
<context>
    <name>TfUpdate</name>
    <message>
        <source>quivvoPad - Check For Update</source>
        <translation>quivvoPad - Controlla aggiornamenti</translation>
    </message>
    <message>
        <source>     quivvoPad Updates</source>
        <translation>     Aggiornamenti di quivvoPad</translation>
    </message>
    <message>
        <source>CHECK FOR UPDATES</source>
        <translation>CONTROLLA AGGIORNAMENTI</translation>
    </message>
    <message>
        <source>This Version :</source>
        <translation>Questa versione:</translation>
    </message>
    <message>
        <source>Available Version :</source>
        <translation>Versione disponibile:</translation>
    </message>
    <message>
        <source>INSTALL</source>
        <translation>INSTALLA</translation>
    </message>
</context>
<context>
    <name>ThemeManager</name>
    <message>
        <source>Style &apos;%1&apos; not found</source>
        <translation>Stile «%1» non trovato</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>TquivvoForm</name>
    <message>
        <source>Idle Time :</source>
        <translation>Tempo di inattività:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Settings	Ctrl+S</source>
        <translation>Impostazioni	Ctrl+S</translation>
    </message>
    <message>
        <source>About	Ctrl+A</source>
        <translation>Informazioni	Ctrl+A</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Controlla aggiornamenti</translation>
    </message>
    <message>
        <source>&amp;Quit	Ctrl+Q</source>
        <translation>&amp;Esci	Ctrl+Q</translation>
    </message>
</context>
<context>
    <name>UpdateFetcher</name>
    <message>
        <source>1 second</source>
        <translation>1 secondo</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 secondi</translation>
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
        <translation>%1 byte</translation>
    </message>
    <message>
        <source>The update document is larger than %1</source>
        <translation>Il documento di aggiornamento supera %1</translation>
    </message>
    <message>
        <source>The secure connection to the update server %1 failed: its certificate or TLS handshake was not accepted (%2)</source>
        <translation>La connessione sicura al server degli aggiornamenti %1 non è riuscita: il suo certificato o l&apos;handshake TLS non è stato accettato (%2)</translation>
    </message>
    <message>
        <source>Could not fetch the update document from %1: %2</source>
        <translation>Impossibile scaricare il documento di aggiornamento da %1: %2</translation>
    </message>
    <message>
        <source>The update server did not answer within %1: the request timed out</source>
        <translation>Il server degli aggiornamenti non ha risposto entro %1: la richiesta è scaduta</translation>
    </message>
    <message>
        <source>The update check was interrupted before the server answered</source>
        <translation>Il controllo degli aggiornamenti è stato interrotto prima della risposta del server</translation>
    </message>
    <message>
        <source>The update address &quot;%1&quot; is not an http or https address</source>
        <translation>L&apos;indirizzo di aggiornamento «%1» non è un indirizzo http o https</translation>
    </message>
    <message>
        <source>Too many redirections (more than %1) while fetching the update document</source>
        <translation>Troppi reindirizzamenti (più di %1) durante lo scaricamento del documento di aggiornamento</translation>
    </message>
    <message>
        <source>The update server redirected to &quot;%1&quot;, which is not an http or https address</source>
        <translation>Il server degli aggiornamenti ha reindirizzato a «%1», che non è un indirizzo http o https</translation>
    </message>
    <message>
        <source>The update server redirected from a secure address to the insecure &quot;%1&quot;; the update document would not be authenticated there</source>
        <translation>Il server degli aggiornamenti ha reindirizzato da un indirizzo sicuro all&apos;indirizzo non sicuro «%1»; lì il documento di aggiornamento non sarebbe autenticato</translation>
    </message>
    <message>
        <source>Unknown character set &quot;%1&quot; in the update server&apos;s answer</source>
        <translation>Set di caratteri «%1» sconosciuto nella risposta del server degli aggiornamenti</translation>
    </message>
</context>
<context>
    <name>quivvo::ActivityIndicator</name>
    <message>
        <source>Busy</source>
        <translation>Occupato</translation>
    </message>
</context>
<context>
    <name>quivvo::NumberBox</name>
    <message>
        <source>Increase</source>
        <translation>Aumenta</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>Diminuisci</translation>
    </message>
</context>
<context>
    <name>quivvo::ProgressStatus</name>
    <message>
        <source>Progress</source>
        <translation>Avanzamento</translation>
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
        <translation>Stato</translation>
    </message>
</context>
<context>
    <name>quivvo::Tdm</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Impossibile impostare i dati per «%1»</translation>
    </message>
</context>
<context>
    <name>quivvo::TfAbout</name>
    <message>
        <source>Operation System</source>
        <translation>Sistema operativo</translation>
    </message>
</context>
<context>
    <name>quivvo::TfRules</name>
    <message>
        <source>The working hours cannot begin and end at the same time; this change is not stored.</source>
        <translation>L&apos;orario di lavoro non può iniziare e finire alla stessa ora; questa modifica non viene salvata.</translation>
    </message>
    <message>
        <source>At least one working day must stay chosen.</source>
        <translation>Almeno un giorno lavorativo deve restare selezionato.</translation>
    </message>
    <message>
        <source>The working hours in the settings file cannot be read: %1. The defaults are shown, and are stored once you change the hours.</source>
        <translation>Impossibile leggere l&apos;orario di lavoro nel file delle impostazioni: %1. Sono mostrati i valori predefiniti, che verranno salvati appena modifichi gli orari.</translation>
    </message>
</context>
<context>
    <name>quivvo::TfSplashScreen</name>
    <message>
        <source>%1  ver : %2</source>
        <extracomment>The program&apos;s name, then its version number.</extracomment>
        <translation>%1  versione: %2</translation>
    </message>
</context>
<context>
    <name>quivvo::TfUpdate</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Indice di elenco fuori dai limiti (%1)</translation>
    </message>
    <message>
        <source>There is a new version available : %1</source>
        <translation>È disponibile una nuova versione: %1</translation>
    </message>
    <message>
        <source>You have the most current version : %1</source>
        <translation>Hai la versione più recente: %1</translation>
    </message>
    <message>
        <source>Checking for update...</source>
        <translation>Controllo aggiornamenti in corso…</translation>
    </message>
    <message>
        <source>Feature not yet complete, please visit %1 to download the latest version</source>
        <translation>Funzione non ancora completa, visita %1 per scaricare l&apos;ultima versione</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleShortcut</name>
    <message>
        <source>This desktop does not let programs set a shortcut of their own. Bind &quot;quivvoPad --toggle&quot; to keys in the desktop&apos;s keyboard settings instead.</source>
        <translation>Questo desktop non consente ai programmi di impostare una propria scorciatoia. Associa invece «quivvoPad --toggle» a dei tasti nelle impostazioni della tastiera del desktop.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a key combination. Choose other keys.</source>
        <translation>«%1» non è una combinazione di tasti. Scegli altri tasti.</translation>
    </message>
    <message>
        <source>%1 is in use by another program. Choose other keys.</source>
        <translation>%1 è usato da un altro programma. Scegli altri tasti.</translation>
    </message>
    <message>
        <source>This keyboard has no key for %1. Choose other keys.</source>
        <translation>Questa tastiera non ha un tasto per %1. Scegli altri tasti.</translation>
    </message>
    <message>
        <source>The desktop did not allow the shortcut %1.</source>
        <translation>Il desktop non ha consentito la scorciatoia %1.</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleSwitch</name>
    <message>
        <source>On</source>
        <translation>Attivo</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Disattivo</translation>
    </message>
</context>
<context>
    <name>quivvo::TquivvoForm</name>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 minuti</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 minuti</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 ora</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 ore</translation>
    </message>
    <message>
        <source>Until resumed</source>
        <translation>Fino alla ripresa</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Riprendi</translation>
    </message>
    <message>
        <source>active</source>
        <translation>attivo</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>inattivo</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>quivvoPad paused until resumed</source>
        <translation>quivvoPad in pausa fino alla ripresa</translation>
    </message>
    <message>
        <source>quivvoPad keeps the session awake</source>
        <translation>quivvoPad mantiene attiva la sessione</translation>
    </message>
    <message>
        <source>quivvoPad: %1</source>
        <translation>quivvoPad: %1</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 minute</source>
        <translation>quivvoPad ha smesso di mantenere attiva la sessione: sei assente da 1 minuto</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 minutes</source>
        <translation>quivvoPad ha smesso di mantenere attiva la sessione: sei assente da %1 minuti</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 hour</source>
        <translation>quivvoPad ha smesso di mantenere attiva la sessione: sei assente da 1 ora</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 hours</source>
        <translation>quivvoPad ha smesso di mantenere attiva la sessione: sei assente da %1 ore</translation>
    </message>
</context>
</TS>
