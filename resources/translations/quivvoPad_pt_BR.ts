<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>NudgeRules</name>
    <message>
        <source>paused until resumed</source>
        <translation>em pausa até retomar</translation>
    </message>
    <message>
        <source>paused until %1</source>
        <translation>em pausa até %1</translation>
    </message>
    <message>
        <source>paused: screen locked</source>
        <translation>em pausa: tela bloqueada</translation>
    </message>
    <message>
        <source>paused: screen locked since %1</source>
        <translation>em pausa: tela bloqueada desde %1</translation>
    </message>
    <message>
        <source>paused: on battery</source>
        <translation>em pausa: na bateria</translation>
    </message>
    <message>
        <source>paused: on battery at %1 %</source>
        <translation>em pausa: na bateria com %1 %</translation>
    </message>
    <message>
        <source>paused: outside working hours until %1</source>
        <translation>em pausa: fora do horário de trabalho até %1</translation>
    </message>
    <message>
        <source>paused: away since %1</source>
        <translation>em pausa: ausente desde %1</translation>
    </message>
    <message>
        <source>paused: no external display</source>
        <translation>em pausa: nenhuma tela externa</translation>
    </message>
    <message>
        <source>paused: %1 does not run</source>
        <translation>em pausa: %1 não está em execução</translation>
    </message>
    <message>
        <source>paused: none of %1 runs</source>
        <translation>em pausa: nenhum de %1 está em execução</translation>
    </message>
    <message>
        <source>paused: a full-screen window is in front</source>
        <translation>em pausa: uma janela em tela cheia está à frente</translation>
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
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>TfRules</name>
    <message>
        <source>quivvoPad - When To Pause</source>
        <translation>quivvoPad - Quando pausar</translation>
    </message>
    <message>
        <source>Pause While Locked :</source>
        <translation>Pausar se bloqueada:</translation>
    </message>
    <message>
        <source>Pause On Battery :</source>
        <translation>Pausar na bateria:</translation>
    </message>
    <message>
        <source>Only Below :</source>
        <translation>Só abaixo de:</translation>
    </message>
    <message>
        <source>% charge</source>
        <translation>% de carga</translation>
    </message>
    <message>
        <source>0: at any charge</source>
        <translation>0: com qualquer carga</translation>
    </message>
    <message>
        <source>Working Hours Only :</source>
        <translation>Só no horário de trabalho:</translation>
    </message>
    <message>
        <source>From :</source>
        <translation>De:</translation>
    </message>
    <message>
        <source>To :</source>
        <translation>Até:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>TfSettings</name>
    <message>
        <source>quivvoPad Settings</source>
        <translation>Configurações do quivvoPad</translation>
    </message>
    <message>
        <source>Run At Start Up :</source>
        <translation>Executar ao iniciar:</translation>
    </message>
    <message>
        <source>Minimize At Start Up :</source>
        <translation>Minimizar ao iniciar:</translation>
    </message>
    <message>
        <source>Stealth Mode :</source>
        <translation>Modo furtivo:</translation>
    </message>
    <message>
        <source>Run Every :</source>
        <translation>Executar a cada:</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>minutos</translation>
    </message>
    <message>
        <source>Mouse Move :</source>
        <translation>Movimento do mouse:</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Theme :</source>
        <translation>Tema:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>When to pause…</source>
        <translation>Quando pausar…</translation>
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
        <translation>Tela de abertura</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Carregando…</translation>
    </message>
</context>
<context>
    <name>TfUpdate</name>
    <message>
        <source>quivvoPad - Check For Update</source>
        <translation>quivvoPad - Verificar atualização</translation>
    </message>
    <message>
        <source>     quivvoPad Updates</source>
        <translation>     Atualizações do quivvoPad</translation>
    </message>
    <message>
        <source>CHECK FOR UPDATES</source>
        <translation>VERIFICAR ATUALIZAÇÕES</translation>
    </message>
    <message>
        <source>This Version :</source>
        <translation>Esta versão:</translation>
    </message>
    <message>
        <source>Available Version :</source>
        <translation>Versão disponível:</translation>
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
        <translation>Estilo &quot;%1&quot; não encontrado</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>TquivvoForm</name>
    <message>
        <source>Idle Time :</source>
        <translation>Tempo ocioso:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Settings	Ctrl+S</source>
        <translation>Configurações	Ctrl+S</translation>
    </message>
    <message>
        <source>About	Ctrl+A</source>
        <translation>Sobre	Ctrl+A</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Verificar atualizações</translation>
    </message>
    <message>
        <source>&amp;Quit	Ctrl+Q</source>
        <translation>&amp;Sair	Ctrl+Q</translation>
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
        <translation>O documento de atualização é maior que %1</translation>
    </message>
    <message>
        <source>The secure connection to the update server %1 failed: its certificate or TLS handshake was not accepted (%2)</source>
        <translation>A conexão segura com o servidor de atualização %1 falhou: o certificado ou o handshake TLS não foi aceito (%2)</translation>
    </message>
    <message>
        <source>Could not fetch the update document from %1: %2</source>
        <translation>Não foi possível obter o documento de atualização de %1: %2</translation>
    </message>
    <message>
        <source>The update server did not answer within %1: the request timed out</source>
        <translation>O servidor de atualização não respondeu em %1: a solicitação expirou</translation>
    </message>
    <message>
        <source>The update check was interrupted before the server answered</source>
        <translation>A verificação de atualizações foi interrompida antes de o servidor responder</translation>
    </message>
    <message>
        <source>The update address &quot;%1&quot; is not an http or https address</source>
        <translation>O endereço de atualização &quot;%1&quot; não é um endereço http ou https</translation>
    </message>
    <message>
        <source>Too many redirections (more than %1) while fetching the update document</source>
        <translation>Redirecionamentos demais (mais de %1) ao obter o documento de atualização</translation>
    </message>
    <message>
        <source>The update server redirected to &quot;%1&quot;, which is not an http or https address</source>
        <translation>O servidor de atualização redirecionou para &quot;%1&quot;, que não é um endereço http ou https</translation>
    </message>
    <message>
        <source>The update server redirected from a secure address to the insecure &quot;%1&quot;; the update document would not be authenticated there</source>
        <translation>O servidor de atualização redirecionou de um endereço seguro para o endereço inseguro &quot;%1&quot;; lá o documento de atualização não seria autenticado</translation>
    </message>
    <message>
        <source>Unknown character set &quot;%1&quot; in the update server&apos;s answer</source>
        <translation>Conjunto de caracteres &quot;%1&quot; desconhecido na resposta do servidor de atualização</translation>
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
        <translation>Diminuir</translation>
    </message>
</context>
<context>
    <name>quivvo::ProgressStatus</name>
    <message>
        <source>Progress</source>
        <translation>Progresso</translation>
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
        <translation>Falha ao definir os dados de &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>quivvo::TfAbout</name>
    <message>
        <source>Operation System</source>
        <translation>Sistema operacional</translation>
    </message>
</context>
<context>
    <name>quivvo::TfRules</name>
    <message>
        <source>The working hours cannot begin and end at the same time; this change is not stored.</source>
        <translation>O horário de trabalho não pode começar e terminar no mesmo horário; esta alteração não foi salva.</translation>
    </message>
    <message>
        <source>At least one working day must stay chosen.</source>
        <translation>Pelo menos um dia de trabalho deve continuar selecionado.</translation>
    </message>
    <message>
        <source>The working hours in the settings file cannot be read: %1. The defaults are shown, and are stored once you change the hours.</source>
        <translation>Não é possível ler o horário de trabalho do arquivo de configurações: %1. Os valores padrão são exibidos e serão salvos assim que você alterar os horários.</translation>
    </message>
</context>
<context>
    <name>quivvo::TfSplashScreen</name>
    <message>
        <source>%1  ver : %2</source>
        <extracomment>The program&apos;s name, then its version number.</extracomment>
        <translation>%1  versão: %2</translation>
    </message>
</context>
<context>
    <name>quivvo::TfUpdate</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Índice da lista fora dos limites (%1)</translation>
    </message>
    <message>
        <source>There is a new version available : %1</source>
        <translation>Há uma nova versão disponível: %1</translation>
    </message>
    <message>
        <source>You have the most current version : %1</source>
        <translation>Você tem a versão mais recente: %1</translation>
    </message>
    <message>
        <source>Checking for update...</source>
        <translation>Verificando atualizações…</translation>
    </message>
    <message>
        <source>Feature not yet complete, please visit %1 to download the latest version</source>
        <translation>Recurso ainda não concluído; visite %1 para baixar a versão mais recente</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleShortcut</name>
    <message>
        <source>This desktop does not let programs set a shortcut of their own. Bind &quot;quivvoPad --toggle&quot; to keys in the desktop&apos;s keyboard settings instead.</source>
        <translation>Este ambiente não permite que programas definam um atalho próprio. Em vez disso, associe &quot;quivvoPad --toggle&quot; a teclas nas configurações de teclado do ambiente.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a key combination. Choose other keys.</source>
        <translation>&quot;%1&quot; não é uma combinação de teclas. Escolha outras teclas.</translation>
    </message>
    <message>
        <source>%1 is in use by another program. Choose other keys.</source>
        <translation>%1 está em uso por outro programa. Escolha outras teclas.</translation>
    </message>
    <message>
        <source>This keyboard has no key for %1. Choose other keys.</source>
        <translation>Este teclado não tem tecla para %1. Escolha outras teclas.</translation>
    </message>
    <message>
        <source>The desktop did not allow the shortcut %1.</source>
        <translation>O ambiente não permitiu o atalho %1.</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleSwitch</name>
    <message>
        <source>On</source>
        <translation>Ligado</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desligado</translation>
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
        <translation>Até retomar</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Retomar</translation>
    </message>
    <message>
        <source>active</source>
        <translation>ativo</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>inativo</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>quivvoPad paused until resumed</source>
        <translation>quivvoPad em pausa até retomar</translation>
    </message>
    <message>
        <source>quivvoPad keeps the session awake</source>
        <translation>quivvoPad mantém a sessão ativa</translation>
    </message>
    <message>
        <source>quivvoPad: %1</source>
        <translation>quivvoPad: %1</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 minute</source>
        <translation>quivvoPad parou de manter a sessão ativa: você está ausente há 1 minuto</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 minutes</source>
        <translation>quivvoPad parou de manter a sessão ativa: você está ausente há %1 minutos</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 hour</source>
        <translation>quivvoPad parou de manter a sessão ativa: você está ausente há 1 hora</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 hours</source>
        <translation>quivvoPad parou de manter a sessão ativa: você está ausente há %1 horas</translation>
    </message>
</context>
</TS>
