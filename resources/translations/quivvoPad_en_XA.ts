<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_XA" sourcelanguage="en">
    <context>
        <name>NudgeRules</name>
        <message>
            <source>paused until resumed</source>
            <translation>[þåûšéđ ûñţîľ ŕéšûɱéđ ~~~~~~]</translation>
        </message>
        <message>
            <source>paused until %1</source>
            <translation>[þåûšéđ ûñţîľ %1 ~~~~~]</translation>
        </message>
        <message>
            <source>paused: screen locked</source>
            <translation>[þåûšéđ: šçŕééñ ľöçķéđ ~~~~~~~]</translation>
        </message>
        <message>
            <source>paused: screen locked since %1</source>
            <translation>[þåûšéđ: šçŕééñ ľöçķéđ šîñçé %1 ~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>paused: on battery</source>
            <translation>[þåûšéđ: öñ ƀåţţéŕý ~~~~~~]</translation>
        </message>
        <message>
            <source>paused: on battery at %1 %</source>
            <translation>[þåûšéđ: öñ ƀåţţéŕý åţ %1 % ~~~~~~~~]</translation>
        </message>
        <message>
            <source>paused: outside working hours until %1</source>
            <translation>[þåûšéđ: öûţšîđé ŵöŕķîñĝ ĥöûŕš ûñţîľ %1 ~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>paused: away since %1</source>
            <translation>[þåûšéđ: åŵåý šîñçé %1 ~~~~~~~]</translation>
        </message>
        <message>
            <source>paused: no external display</source>
            <translation>[þåûšéđ: ñö éẋţéŕñåľ đîšþľåý ~~~~~~~~~]</translation>
        </message>
        <message>
            <source>paused: %1 does not run</source>
            <translation>[þåûšéđ: %1 đöéš ñöţ ŕûñ ~~~~~~~]</translation>
        </message>
        <message>
            <source>paused: none of %1 runs</source>
            <translation>[þåûšéđ: ñöñé öƒ %1 ŕûñš ~~~~~~~]</translation>
        </message>
        <message>
            <source>paused: a full-screen window is in front</source>
            <translation>[þåûšéđ: å ƒûľľ-šçŕééñ ŵîñđöŵ îš îñ ƒŕöñţ ~~~~~~~~~~~~~]</translation>
        </message>
    </context>
    <context>
        <name>QGuiApplication</name>
        <message>
            <source>QT_LAYOUT_DIRECTION</source>
            <comment>Translate this string to the string 'LTR' in left-to-right languages or to 'RTL' in right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.</comment>
            <translation>LTR</translation>
        </message>
    </context>
    <context>
        <name>TfAbout</name>
        <message>
            <source>About</source>
            <translation>[Åƀöûţ ~~]</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>[Çľöšé ~~]</translation>
        </message>
    </context>
    <context>
        <name>TfRules</name>
        <message>
            <source>quivvoPad - When To Pause</source>
            <translation>[ǫûîṽṽöÞåđ - Ŵĥéñ Ţö Þåûšé ~~~~~~~~]</translation>
        </message>
        <message>
            <source>Pause While Locked :</source>
            <translation>[Þåûšé Ŵĥîľé Ľöçķéđ : ~~~~~~]</translation>
        </message>
        <message>
            <source>Pause On Battery :</source>
            <translation>[Þåûšé Öñ Ɓåţţéŕý : ~~~~~~]</translation>
        </message>
        <message>
            <source>Only Below :</source>
            <translation>[Öñľý Ɓéľöŵ : ~~~~]</translation>
        </message>
        <message>
            <source>% charge</source>
            <translation>[% çĥåŕĝé ~~]</translation>
        </message>
        <message>
            <source>0: at any charge</source>
            <translation>[0: åţ åñý çĥåŕĝé ~~~~~]</translation>
        </message>
        <message>
            <source>Working Hours Only :</source>
            <translation>[Ŵöŕķîñĝ Ĥöûŕš Öñľý : ~~~~~~]</translation>
        </message>
        <message>
            <source>From :</source>
            <translation>[Ƒŕöɱ : ~~]</translation>
        </message>
        <message>
            <source>To :</source>
            <translation>[Ţö : ~~]</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>[Çľöšé ~~]</translation>
        </message>
    </context>
    <context>
        <name>TfSettings</name>
        <message>
            <source>quivvoPad Settings</source>
            <translation>[ǫûîṽṽöÞåđ Šéţţîñĝš ~~~~~~]</translation>
        </message>
        <message>
            <source>Run At Start Up :</source>
            <translation>[Ŕûñ Åţ Šţåŕţ Ûþ : ~~~~~]</translation>
        </message>
        <message>
            <source>Minimize At Start Up :</source>
            <translation>[Ṁîñîɱîžé Åţ Šţåŕţ Ûþ : ~~~~~~~]</translation>
        </message>
        <message>
            <source>Stealth Mode :</source>
            <translation>[Šţéåľţĥ Ṁöđé : ~~~~]</translation>
        </message>
        <message>
            <source>Run Every :</source>
            <translation>[Ŕûñ Éṽéŕý : ~~~]</translation>
        </message>
        <message>
            <source>Minutes</source>
            <translation>[Ṁîñûţéš ~~]</translation>
        </message>
        <message>
            <source>Mouse Move :</source>
            <translation>[Ṁöûšé Ṁöṽé : ~~~~]</translation>
        </message>
        <message>
            <source>Pixels</source>
            <translation>[Þîẋéľš ~~]</translation>
        </message>
        <message>
            <source>Theme :</source>
            <translation>[Ţĥéɱé : ~~]</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>[Çľöšé ~~]</translation>
        </message>
        <message>
            <source>When to pause…</source>
            <translation>[Ŵĥéñ ţö þåûšé… ~~~~]</translation>
        </message>
        <message>
            <source>Theme</source>
            <translation>[Ţĥéɱé ~~]</translation>
        </message>
    </context>
    <context>
        <name>TfSplashScreen</name>
        <message>
            <source>Splash Screen</source>
            <translation>[Šþľåšĥ Šçŕééñ ~~~~]</translation>
        </message>
        <message>
            <source>Loading...</source>
            <translation>[Ľöåđîñĝ... ~~~]</translation>
        </message>
    </context>
    <context>
        <name>TfUpdate</name>
        <message>
            <source>quivvoPad - Check For Update</source>
            <translation>[ǫûîṽṽöÞåđ - Çĥéçķ Ƒöŕ Ûþđåţé ~~~~~~~~~]</translation>
        </message>
        <message>
            <source>     quivvoPad Updates</source>
            <translation>     [ǫûîṽṽöÞåđ Ûþđåţéš ~~~~~]</translation>
        </message>
        <message>
            <source>CHECK FOR UPDATES</source>
            <translation>[ÇĤÉÇĶ ƑÖŔ ÛÞĐÅŢÉŠ ~~~~~]</translation>
        </message>
        <message>
            <source>This Version :</source>
            <translation>[Ţĥîš Ṽéŕšîöñ : ~~~~]</translation>
        </message>
        <message>
            <source>Available Version :</source>
            <translation>[Åṽåîľåƀľé Ṽéŕšîöñ : ~~~~~~]</translation>
        </message>
        <message>
            <source>INSTALL</source>
            <translation>[ÎÑŠŢÅĽĽ ~~]</translation>
        </message>
    </context>
    <context>
        <name>ThemeManager</name>
        <message>
            <source>Style '%1' not found</source>
            <translation>[Šţýľé '%1' ñöţ ƒöûñđ ~~~~~~]</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>[Çľöšé ~~]</translation>
        </message>
    </context>
    <context>
        <name>TquivvoForm</name>
        <message>
            <source>Idle Time :</source>
            <translation>[Îđľé Ţîɱé : ~~~]</translation>
        </message>
        <message>
            <source>Open</source>
            <translation>[Öþéñ ~~]</translation>
        </message>
        <message>
            <source>Settings	Ctrl+S</source>
            <translation>[Šéţţîñĝš ~~]	Ctrl+S</translation>
        </message>
        <message>
            <source>About	Ctrl+A</source>
            <translation>[Åƀöûţ ~~]	Ctrl+A</translation>
        </message>
        <message>
            <source>Check For Updates</source>
            <translation>[Çĥéçķ Ƒöŕ Ûþđåţéš ~~~~~]</translation>
        </message>
        <message>
            <source>&amp;Quit	Ctrl+Q</source>
            <translation>[&amp;Ǫûîţ ~~]	Ctrl+Q</translation>
        </message>
    </context>
    <context>
        <name>UpdateFetcher</name>
        <message>
            <source>1 second</source>
            <translation>[1 šéçöñđ ~~]</translation>
        </message>
        <message>
            <source>%1 seconds</source>
            <translation>[%1 šéçöñđš ~~~]</translation>
        </message>
        <message>
            <source>%1 ms</source>
            <translation>[%1 ɱš ~~]</translation>
        </message>
        <message>
            <source>%1 KiB</source>
            <translation>[%1 ĶîƁ ~~]</translation>
        </message>
        <message>
            <source>%1 bytes</source>
            <translation>[%1 ƀýţéš ~~]</translation>
        </message>
        <message>
            <source>The update document is larger than %1</source>
            <translation>[Ţĥé ûþđåţé đöçûɱéñţ îš ľåŕĝéŕ ţĥåñ %1 ~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>The secure connection to the update server %1 failed: its certificate or TLS handshake was not accepted (%2)</source>
            <translation>[Ţĥé šéçûŕé çöññéçţîöñ ţö ţĥé ûþđåţé šéŕṽéŕ %1 ƒåîľéđ: îţš çéŕţîƒîçåţé öŕ ŢĽŠ ĥåñđšĥåķé ŵåš ñöţ åççéþţéđ (%2) ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>Could not fetch the update document from %1: %2</source>
            <translation>[Çöûľđ ñöţ ƒéţçĥ ţĥé ûþđåţé đöçûɱéñţ ƒŕöɱ %1: %2 ~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>The update server did not answer within %1: the request timed out</source>
            <translation>[Ţĥé ûþđåţé šéŕṽéŕ đîđ ñöţ åñšŵéŕ ŵîţĥîñ %1: ţĥé ŕéǫûéšţ ţîɱéđ öûţ ~~~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>The update check was interrupted before the server answered</source>
            <translation>[Ţĥé ûþđåţé çĥéçķ ŵåš îñţéŕŕûþţéđ ƀéƒöŕé ţĥé šéŕṽéŕ åñšŵéŕéđ ~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>The update address "%1" is not an http or https address</source>
            <translation>[Ţĥé ûþđåţé åđđŕéšš "%1" îš ñöţ åñ ĥţţþ öŕ ĥţţþš åđđŕéšš ~~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>Too many redirections (more than %1) while fetching the update document</source>
            <translation>[Ţöö ɱåñý ŕéđîŕéçţîöñš (ɱöŕé ţĥåñ %1) ŵĥîľé ƒéţçĥîñĝ ţĥé ûþđåţé đöçûɱéñţ ~~~~~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>The update server redirected to "%1", which is not an http or https address</source>
            <translation>[Ţĥé ûþđåţé šéŕṽéŕ ŕéđîŕéçţéđ ţö "%1", ŵĥîçĥ îš ñöţ åñ ĥţţþ öŕ ĥţţþš åđđŕéšš ~~~~~~~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>The update server redirected from a secure address to the insecure "%1"; the update document would not be authenticated there</source>
            <translation>[Ţĥé ûþđåţé šéŕṽéŕ ŕéđîŕéçţéđ ƒŕöɱ å šéçûŕé åđđŕéšš ţö ţĥé îñšéçûŕé "%1"; ţĥé ûþđåţé đöçûɱéñţ ŵöûľđ ñöţ ƀé åûţĥéñţîçåţéđ ţĥéŕé ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>Unknown character set "%1" in the update server's answer</source>
            <translation>[Ûñķñöŵñ çĥåŕåçţéŕ šéţ "%1" îñ ţĥé ûþđåţé šéŕṽéŕ'š åñšŵéŕ ~~~~~~~~~~~~~~~~~~]</translation>
        </message>
    </context>
    <context>
        <name>quivvo::ActivityIndicator</name>
        <message>
            <source>Busy</source>
            <translation>[Ɓûšý ~~]</translation>
        </message>
    </context>
    <context>
        <name>quivvo::NumberBox</name>
        <message>
            <source>Increase</source>
            <translation>[Îñçŕéåšé ~~]</translation>
        </message>
        <message>
            <source>Decrease</source>
            <translation>[Đéçŕéåšé ~~]</translation>
        </message>
    </context>
    <context>
        <name>quivvo::ProgressStatus</name>
        <message>
            <source>Progress</source>
            <translation>[Þŕöĝŕéšš ~~]</translation>
        </message>
        <message>
            <source>%1%</source>
            <translation>[%1% ~~]</translation>
        </message>
    </context>
    <context>
        <name>quivvo::StatusLight</name>
        <message>
            <source>Status</source>
            <translation>[Šţåţûš ~~]</translation>
        </message>
    </context>
    <context>
        <name>quivvo::Tdm</name>
        <message>
            <source>Failed to set data for '%1'</source>
            <translation>[Ƒåîľéđ ţö šéţ đåţå ƒöŕ '%1' ~~~~~~~~~]</translation>
        </message>
    </context>
    <context>
        <name>quivvo::TfAbout</name>
        <message>
            <source>Operation System</source>
            <translation>[Öþéŕåţîöñ Šýšţéɱ ~~~~~]</translation>
        </message>
    </context>
    <context>
        <name>quivvo::TfRules</name>
        <message>
            <source>The working hours cannot begin and end at the same time; this change is not stored.</source>
            <translation>[Ţĥé ŵöŕķîñĝ ĥöûŕš çåññöţ ƀéĝîñ åñđ éñđ åţ ţĥé šåɱé ţîɱé; ţĥîš çĥåñĝé îš ñöţ šţöŕéđ. ~~~~~~~~~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>At least one working day must stay chosen.</source>
            <translation>[Åţ ľéåšţ öñé ŵöŕķîñĝ đåý ɱûšţ šţåý çĥöšéñ. ~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>The working hours in the settings file cannot be read: %1. The defaults are shown, and are stored once you change the hours.</source>
            <translation>[Ţĥé ŵöŕķîñĝ ĥöûŕš îñ ţĥé šéţţîñĝš ƒîľé çåññöţ ƀé ŕéåđ: %1. Ţĥé đéƒåûľţš åŕé šĥöŵñ, åñđ åŕé šţöŕéđ öñçé ýöû çĥåñĝé ţĥé ĥöûŕš. ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
    </context>
    <context>
        <name>quivvo::TfSplashScreen</name>
        <message>
            <source>%1  ver : %2</source>
            <extracomment>The program's name, then its version number.</extracomment>
            <translation>[%1  ṽéŕ : %2 ~~~~]</translation>
        </message>
    </context>
    <context>
        <name>quivvo::TfUpdate</name>
        <message>
            <source>List index out of bounds (%1)</source>
            <translation>[Ľîšţ îñđéẋ öûţ öƒ ƀöûñđš (%1) ~~~~~~~~~]</translation>
        </message>
        <message>
            <source>There is a new version available : %1</source>
            <translation>[Ţĥéŕé îš å ñéŵ ṽéŕšîöñ åṽåîľåƀľé : %1 ~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>You have the most current version : %1</source>
            <translation>[Ýöû ĥåṽé ţĥé ɱöšţ çûŕŕéñţ ṽéŕšîöñ : %1 ~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>Checking for update...</source>
            <translation>[Çĥéçķîñĝ ƒöŕ ûþđåţé... ~~~~~~~]</translation>
        </message>
        <message>
            <source>Feature not yet complete, please visit %1 to download the latest version</source>
            <translation>[Ƒéåţûŕé ñöţ ýéţ çöɱþľéţé, þľéåšé ṽîšîţ %1 ţö đöŵñľöåđ ţĥé ľåţéšţ ṽéŕšîöñ ~~~~~~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
    </context>
    <context>
        <name>quivvo::ToggleShortcut</name>
        <message>
            <source>This desktop does not let programs set a shortcut of their own. Bind "quivvoPad --toggle" to keys in the desktop's keyboard settings instead.</source>
            <translation>[Ţĥîš đéšķţöþ đöéš ñöţ ľéţ þŕöĝŕåɱš šéţ å šĥöŕţçûţ öƒ ţĥéîŕ öŵñ. Ɓîñđ "ǫûîṽṽöÞåđ --ţöĝĝľé" ţö ķéýš îñ ţĥé đéšķţöþ'š ķéýƀöåŕđ šéţţîñĝš îñšţéåđ. ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>"%1" is not a key combination. Choose other keys.</source>
            <translation>["%1" îš ñöţ å ķéý çöɱƀîñåţîöñ. Çĥööšé öţĥéŕ ķéýš. ~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>%1 is in use by another program. Choose other keys.</source>
            <translation>[%1 îš îñ ûšé ƀý åñöţĥéŕ þŕöĝŕåɱ. Çĥööšé öţĥéŕ ķéýš. ~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>This keyboard has no key for %1. Choose other keys.</source>
            <translation>[Ţĥîš ķéýƀöåŕđ ĥåš ñö ķéý ƒöŕ %1. Çĥööšé öţĥéŕ ķéýš. ~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>The desktop did not allow the shortcut %1.</source>
            <translation>[Ţĥé đéšķţöþ đîđ ñöţ åľľöŵ ţĥé šĥöŕţçûţ %1. ~~~~~~~~~~~~~~]</translation>
        </message>
    </context>
    <context>
        <name>quivvo::ToggleSwitch</name>
        <message>
            <source>On</source>
            <translation>[Öñ ~~]</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>[Öƒƒ ~~]</translation>
        </message>
    </context>
    <context>
        <name>quivvo::TquivvoForm</name>
        <message>
            <source>Pause</source>
            <translation>[Þåûšé ~~]</translation>
        </message>
        <message>
            <source>15 minutes</source>
            <translation>[15 ɱîñûţéš ~~~]</translation>
        </message>
        <message>
            <source>30 minutes</source>
            <translation>[30 ɱîñûţéš ~~~]</translation>
        </message>
        <message>
            <source>1 hour</source>
            <translation>[1 ĥöûŕ ~~]</translation>
        </message>
        <message>
            <source>2 hours</source>
            <translation>[2 ĥöûŕš ~~]</translation>
        </message>
        <message>
            <source>Until resumed</source>
            <translation>[Ûñţîľ ŕéšûɱéđ ~~~~]</translation>
        </message>
        <message>
            <source>Resume</source>
            <translation>[Ŕéšûɱé ~~]</translation>
        </message>
        <message>
            <source>active</source>
            <translation>[åçţîṽé ~~]</translation>
        </message>
        <message>
            <source>idle</source>
            <translation>[îđľé ~~]</translation>
        </message>
        <message>
            <source>%1, %2</source>
            <translation>[%1, %2 ~~]</translation>
        </message>
        <message>
            <source>quivvoPad paused until resumed</source>
            <translation>[ǫûîṽṽöÞåđ þåûšéđ ûñţîľ ŕéšûɱéđ ~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>quivvoPad keeps the session awake</source>
            <translation>[ǫûîṽṽöÞåđ ķééþš ţĥé šéššîöñ åŵåķé ~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>quivvoPad: %1</source>
            <translation>[ǫûîṽṽöÞåđ: %1 ~~~~]</translation>
        </message>
        <message>
            <source>quivvoPad stopped keeping the session awake: you have been away for 1 minute</source>
            <translation>[ǫûîṽṽöÞåđ šţöþþéđ ķééþîñĝ ţĥé šéššîöñ åŵåķé: ýöû ĥåṽé ƀééñ åŵåý ƒöŕ 1 ɱîñûţé ~~~~~~~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>quivvoPad stopped keeping the session awake: you have been away for %1 minutes</source>
            <translation>[ǫûîṽṽöÞåđ šţöþþéđ ķééþîñĝ ţĥé šéššîöñ åŵåķé: ýöû ĥåṽé ƀééñ åŵåý ƒöŕ %1 ɱîñûţéš ~~~~~~~~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>quivvoPad stopped keeping the session awake: you have been away for 1 hour</source>
            <translation>[ǫûîṽṽöÞåđ šţöþþéđ ķééþîñĝ ţĥé šéššîöñ åŵåķé: ýöû ĥåṽé ƀééñ åŵåý ƒöŕ 1 ĥöûŕ ~~~~~~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
        <message>
            <source>quivvoPad stopped keeping the session awake: you have been away for %1 hours</source>
            <translation>[ǫûîṽṽöÞåđ šţöþþéđ ķééþîñĝ ţĥé šéššîöñ åŵåķé: ýöû ĥåṽé ƀééñ åŵåý ƒöŕ %1 ĥöûŕš ~~~~~~~~~~~~~~~~~~~~~~~~~]</translation>
        </message>
    </context>
</TS>
