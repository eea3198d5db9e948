<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>NudgeRules</name>
    <message>
        <source>paused until resumed</source>
        <translation>en pausa hasta reanudar</translation>
    </message>
    <message>
        <source>paused until %1</source>
        <translation>en pausa hasta las %1</translation>
    </message>
    <message>
        <source>paused: screen locked</source>
        <translation>en pausa: pantalla bloqueada</translation>
    </message>
    <message>
        <source>paused: screen locked since %1</source>
        <translation>en pausa: pantalla bloqueada desde las %1</translation>
    </message>
    <message>
        <source>paused: on battery</source>
        <translation>en pausa: con batería</translation>
    </message>
    <message>
        <source>paused: on battery at %1 %</source>
        <translation>en pausa: con batería al %1 %</translation>
    </message>
    <message>
        <source>paused: outside working hours until %1</source>
        <translation>en pausa: fuera del horario laboral hasta las %1</translation>
    </message>
    <message>
        <source>paused: away since %1</source>
        <translation>en pausa: ausente desde las %1</translation>
    </message>
    <message>
        <source>paused: no external display</source>
        <translation>en pausa: sin pantalla externa</translation>
    </message>
    <message>
        <source>paused: %1 does not run</source>
        <translation>en pausa: %1 no se está ejecutando</translation>
    </message>
    <message>
        <source>paused: none of %1 runs</source>
        <translation>en pausa: no se ejecuta ninguno de %1</translation>
    </message>
    <message>
        <source>paused: a full-screen window is in front</source>
        <translation>en pausa: hay una ventana a pantalla completa delante</translation>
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
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>TfRules</name>
    <message>
        <source>quivvoPad - When To Pause</source>
        <translation>quivvoPad - Cuándo pausar</translation>
    </message>
    <message>
        <source>Pause While Locked :</source>
        <translation>Pausar si está bloqueado:</translation>
    </message>
    <message>
        <source>Pause On Battery :</source>
        <translation>Pausar con batería:</translation>
    </message>
    <message>
        <source>Only Below :</source>
        <translation>Solo por debajo de:</translation>
    </message>
    <message>
        <source>% charge</source>
        <translation>% de carga</translation>
    </message>
    <message>
        <source>0: at any charge</source>
        <translation>0: con cualquier carga</translation>
    </message>
    <message>
        <source>Working Hours Only :</source>
        <translation>Solo en horario laboral:</translation>
    </message>
    <message>
        <source>From :</source>
        <translation>Desde:</translation>
    </message>
    <message>
        <source>To :</source>
        <translation>Hasta:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>TfSettings</name>
    <message>
        <source>quivvoPad Settings</source>
        <translation>Configuración de quivvoPad</translation>
    </message>
    <message>
        <source>Run At Start Up :</source>
        <translation>Ejecutar al iniciar:</translation>
    </message>
    <message>
        <source>Minimize At Start Up :</source>
        <translation>Minimizar al iniciar:</translation>
    </message>
    <message>
        <source>Stealth Mode :</source>
        <translation>Modo sigiloso:</translation>
    </message>
    <message>
        <source>Run Every :</source>
        <translation>Ejecutar cada:</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>minutos</translation>
    </message>
    <message>
        <source>Mouse Move :</source>
        <translation>Movimiento del ratón:</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>píxeles</translation>
    </message>
    <message>
        <source>Theme :</source>
        <translation>Tema:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>When to pause…</source>
        <translation>Cuándo pausar…</translation>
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
        <translation>Pantalla de bienvenida</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Cargando…</translation>
    </message>
</context>
<context>
    <name>TfUpdate</name>
    <message>
        <source>quivvoPad - Check For Update</source>
        <translation>quivvoPad - Buscar actualización</translation>
    </message>
    <message>
        <source>     quivvoPad Updates</source>
        <translation>     Actualizaciones de quivvoPad</translation>
    </message>
    <message>
        <source>CHECK FOR UPDATES</source>
        <translation>BUSCAR ACTUALIZACIONES</translation>
    </message>
    <message>
        <source>This Version :</source>
        <translation>Esta versión:</translation>
    </message>
    <message>
        <source>Available Version :</source>
        <translation>Versión disponible:</translation>
    </message>
    <message>
        <source>INSTALL</source>
        <translation>INSTALAR</translation>
    </message>
</context>
<context>
    <name>ThemeManager</name>
    <message>
        <source>Style &apos;%1&apos; not found</source>
        <translation>No se encontró el estilo «%1»</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>TquivvoForm</name>
    <message>
        <source>Idle Time :</source>
        <translation>Tiempo inactivo:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Settings	Ctrl+S</source>
        <translation>Configuración	Ctrl+S</translation>
    </message>
    <message>
        <source>About	Ctrl+A</source>
        <translation>Acerca de	Ctrl+A</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>&amp;Quit	Ctrl+Q</source>
        <translation>&amp;Salir	Ctrl+Q</translation>
    </message>
</context>
<context>
    <name>UpdateFetcher</name>
    <message>
        <source>1 second</source>
        <translation>1 segundo</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 segundos</translation>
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
        <translation>El documento de actualización supera %1</translation>
    </message>
    <message>
        <source>The secure connection to the update server %1 failed: its certificate or TLS handshake was not accepted (%2)</source>
        <translation>Falló la conexión segura con el servidor de actualizaciones %1: no se aceptó su certificado o el protocolo de enlace TLS (%2)</translation>
    </message>
    <message>
        <source>Could not fetch the update document from %1: %2</source>
        <translation>No se pudo obtener el documento de actualización de %1: %2</translation>
    </message>
    <message>
        <source>The update server did not answer within %1: the request timed out</source>
        <translation>El servidor de actualizaciones no respondió en %1: la solicitud caducó</translation>
    </message>
    <message>
        <source>The update check was interrupted before the server answered</source>
        <translation>La búsqueda de actualizaciones se interrumpió antes de que respondiera el servidor</translation>
    </message>
    <message>
        <source>The update address &quot;%1&quot; is not an http or https address</source>
        <translation>La dirección de actualización «%1» no es una dirección http o https</translation>
    </message>
    <message>
        <source>Too many redirections (more than %1) while fetching the update document</source>
        <translation>Demasiadas redirecciones (más de %1) al obtener el documento de actualización</translation>
    </message>
    <message>
        <source>The update server redirected to &quot;%1&quot;, which is not an http or https address</source>
        <translation>El servidor de actualizaciones redirigió a «%1», que no es una dirección http o https</translation>
    </message>
    <message>
        <source>The update server redirected from a secure address to the insecure &quot;%1&quot;; the update document would not be authenticated there</source>
        <translation>El servidor de actualizaciones redirigió de una dirección segura a la dirección no segura «%1»; allí el documento de actualización no estaría autenticado</translation>
    </message>
    <message>
        <source>Unknown character set &quot;%1&quot; in the update server&apos;s answer</source>
        <translation>Juego de caracteres «%1» desconocido en la respuesta del servidor de actualizaciones</translation>
    </message>
</context>
<context>
    <name>quivvo::ActivityIndicator</name>
    <message>
        <source>Busy</source>
        <translation>Ocupado</translation>
    </message>
</context>
<context>
    <name>quivvo::NumberBox</name>
    <message>
        <source>Increase</source>
        <translation>Aumentar</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>Disminuir</translation>
    </message>
</context>
<context>
    <name>quivvo::ProgressStatus</name>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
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
        <translation>Estado</translation>
    </message>
</context>
<context>
    <name>quivvo::Tdm</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>No se pudieron establecer los datos de «%1»</translation>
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
        <translation>El horario laboral no puede empezar y terminar a la misma hora; este cambio no se guarda.</translation>
    </message>
    <message>
        <source>At least one working day must stay chosen.</source>
        <translation>Debe quedar seleccionado al menos un día laborable.</translation>
    </message>
    <message>
        <source>The working hours in the settings file cannot be read: %1. The defaults are shown, and are stored once you change the hours.</source>
        <translation>No se puede leer el horario laboral del archivo de configuración: %1. Se muestran los valores predeterminados, que se guardarán en cuanto cambie las horas.</translation>
    </message>
</context>
<context>
    <name>quivvo::TfSplashScreen</name>
    <message>
        <source>%1  ver : %2</source>
        <extracomment>The program&apos;s name, then its version number.</extracomment>
        <translation>%1  versión: %2</translation>
    </message>
</context>
<context>
    <name>quivvo::TfUpdate</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Índice de lista fuera de los límites (%1)</translation>
    </message>
    <message>
        <source>There is a new version available : %1</source>
        <translation>Hay una nueva versión disponible: %1</translation>
    </message>
    <message>
        <source>You have the most current version : %1</source>
        <translation>Tiene la versión más reciente: %1</translation>
    </message>
    <message>
        <source>Checking for update...</source>
        <translation>Buscando actualizaciones…</translation>
    </message>
    <message>
        <source>Feature not yet complete, please visit %1 to download the latest version</source>
        <translation>Función aún no completada; visite %1 para descargar la última versión</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleShortcut</name>
    <message>
        <source>This desktop does not let programs set a shortcut of their own. Bind &quot;quivvoPad --toggle&quot; to keys in the desktop&apos;s keyboard settings instead.</source>
        <translation>Este escritorio no deja que los programas definan un atajo propio. Asigne en su lugar «quivvoPad --toggle» a unas teclas en la configuración del teclado del escritorio.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a key combination. Choose other keys.</source>
        <translation>«%1» no es una combinación de teclas. Elija otras teclas.</translation>
    </message>
    <message>
        <source>%1 is in use by another program. Choose other keys.</source>
        <translation>Otro programa usa %1. Elija otras teclas.</translation>
    </message>
    <message>
        <source>This keyboard has no key for %1. Choose other keys.</source>
        <translation>Este teclado no tiene ninguna tecla para %1. Elija otras teclas.</translation>
    </message>
    <message>
        <source>The desktop did not allow the shortcut %1.</source>
        <translation>El escritorio no ha permitido el atajo %1.</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleSwitch</name>
    <message>
        <source>On</source>
        <translation>Activado</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
</context>
<context>
    <name>quivvo::TquivvoForm</name>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 minutos</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 minutos</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 hora</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 horas</translation>
    </message>
    <message>
        <source>Until resumed</source>
        <translation>Hasta reanudar</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>active</source>
        <translation>activo</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>inactivo</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>quivvoPad paused until resumed</source>
        <translation>quivvoPad en pausa hasta reanudar</translation>
    </message>
    <message>
        <source>quivvoPad keeps the session awake</source>
        <translation>quivvoPad mantiene la sesión despierta</translation>
    </message>
    <message>
        <source>quivvoPad: %1</source>
        <translation>quivvoPad: %1</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 minute</source>
        <translation>quivvoPad ha dejado de mantener la sesión despierta: lleva 1 minuto ausente</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 minutes</source>
        <translation>quivvoPad ha dejado de mantener la sesión despierta: lleva %1 minutos ausente</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 hour</source>
        <translation>quivvoPad ha dejado de mantener la sesión despierta: lleva 1 hora ausente</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 hours</source>
        <translation>quivvoPad ha dejado de mantener la sesión despierta: lleva %1 horas ausente</translation>
    </message>
</context>
</TS>
