<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>NudgeRules</name>
    <message>
        <source>paused until resumed</source>
        <translation>wstrzymano do wznowienia</translation>
    </message>
    <message>
        <source>paused until %1</source>
        <translation>wstrzymano do %1</translation>
    </message>
    <message>
        <source>paused: screen locked</source>
        <translation>wstrzymano: ekran zablokowany</translation>
    </message>
    <message>
        <source>paused: screen locked since %1</source>
        <translation>wstrzymano: ekran zablokowany od %1</translation>
    </message>
    <message>
        <source>paused: on battery</source>
        <translation>wstrzymano: zasilanie z baterii</translation>
    </message>
    <message>
        <source>paused: on battery at %1 %</source>
        <translation>wstrzymano: zasilanie z baterii, %1 %</translation>
    </message>
    <message>
        <source>paused: outside working hours until %1</source>
        <translation>wstrzymano: poza godzinami pracy do %1</translation>
    </message>
    <message>
        <source>paused: away since %1</source>
        <translation>wstrzymano: nieobecność od %1</translation>
    </message>
    <message>
        <source>paused: no external display</source>
        <translation>wstrzymano: brak zewnętrznego ekranu</translation>
    </message>
    <message>
        <source>paused: %1 does not run</source>
        <translation>wstrzymano: %1 nie działa</translation>
    </message>
    <message>
        <source>paused: none of %1 runs</source>
        <translation>wstrzymano: żaden z %1 nie działa</translation>
    </message>
    <message>
        <source>paused: a full-screen window is in front</source>
        <translation>wstrzymano: na wierzchu jest okno pełnoekranowe</translation>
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
        <translation>O programie</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
</context>
<context>
    <name>TfRules</name>
    <message>
        <source>quivvoPad - When To Pause</source>
        <translation>quivvoPad – Kiedy wstrzymać</translation>
    </message>
    <message>
        <source>Pause While Locked :</source>
        <translation>Wstrzymaj po zablokowaniu:</translation>
    </message>
    <message>
        <source>Pause On Battery :</source>
        <translation>Wstrzymaj na baterii:</translation>
    </message>
    <message>
        <source>Only Below :</source>
        <translation>Tylko poniżej:</translation>
    </message>
    <message>
        <source>% charge</source>
        <translation>% naładowania</translation>
    </message>
    <message>
        <source>0: at any charge</source>
        <translation>0: przy każdym poziomie</translation>
    </message>
    <message>
        <source>Working Hours Only :</source>
        <translation>Tylko w godzinach pracy:</translation>
    </message>
    <message>
        <source>From :</source>
        <translation>Od:</translation>
    </message>
    <message>
        <source>To :</source>
        <translation>Do:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
</context>
<context>
    <name>TfSettings</name>
    <message>
        <source>quivvoPad Settings</source>
        <translation>Ustawienia quivvoPad</translation>
    </message>
    <message>
        <source>Run At Start Up :</source>
        <translation>Uruchamiaj przy starcie:</translation>
    </message>
    <message>
        <source>Minimize At Start Up :</source>
        <translation>Minimalizuj przy starcie:</translation>
    </message>
    <message>
        <source>Stealth Mode :</source>
        <translation>Tryb ukryty:</translation>
    </message>
    <message>
        <source>Run Every :</source>
        <translation>Uruchamiaj co:</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Mouse Move :</source>
        <translation>Ruch myszy:</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>pikseli</translation>
    </message>
    <message>
        <source>Theme :</source>
        <translation>Motyw:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>When to pause…</source>
        <translation>Kiedy wstrzymać…</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Motyw</translation>
    </message>
</context>
<context>
    <name>TfSplashScreen</name>
    <message>
        <source>Splash Screen</source>
        <translation>Ekran powitalny</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wczytywanie…</translation>
    </message>
</context>
<context>
    <name>TfUpdate</name>
    <message>
        <source>quivvoPad - Check For Update</source>
        <translation>quivvoPad – Sprawdź aktualizacje</translation>
    </message>
    <message>
        <source>     quivvoPad Updates</source>
        <translation>     Aktualizacje quivvoPad</translation>
    </message>
    <message>
        <source>CHECK FOR UPDATES</source>
        <translation>SPRAWDŹ AKTUALIZACJE</translation>
    </message>
    <message>
        <source>This Version :</source>
        <translation>Ta wersja:</translation>
    </message>
    <message>
        <source>Available Version :</source>
        <translation>Dostępna wersja:</translation>
    </message>
    <message>
        <source>INSTALL</source>
        <translation>ZAINSTALUJ</translation>
    </message>
</context>
<context>
    <name>ThemeManager</name>
    <message>
        <source>Style &apos;%1&apos; not found</source>
        <translation>Nie znaleziono stylu „%1”</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
</context>
<context>
    <name>TquivvoForm</name>
    <message>
        <source>Idle Time :</source>
        <translation>Czas bezczynności:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>Settings	Ctrl+S</source>
        <translation>Ustawienia	Ctrl+S</translation>
    </message>
    <message>
        <source>About	Ctrl+A</source>
        <translation>O programie	Ctrl+A</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Sprawdź aktualizacje</translation>
    </message>
    <message>
        <source>&amp;Quit	Ctrl+Q</source>
        <translation>Za&amp;kończ	Ctrl+Q</translation>
    </message>
</context>
<context>
    <name>UpdateFetcher</name>
    <message>
        <source>1 second</source>
        <translation>1 sekunda</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 s</translation>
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
        <translation>%1 B</translation>
    </message>
    <message>
        <source>The update document is larger than %1</source>
        <translation>Dokument aktualizacji jest większy niż %1</translation>
    </message>
    <message>
        <source>The secure connection to the update server %1 failed: its certificate or TLS handshake was not accepted (%2)</source>
        <translation>Bezpieczne połączenie z serwerem aktualizacji %1 nie powiodło się: jego certyfikat lub uzgadnianie TLS nie zostało zaakceptowane (%2)</translation>
    </message>
    <message>
        <source>Could not fetch the update document from %1: %2</source>
        <translation>Nie można pobrać dokumentu aktualizacji z %1: %2</translation>
    </message>
    <message>
        <source>The update server did not answer within %1: the request timed out</source>
        <translation>Serwer aktualizacji nie odpowiedział w ciągu %1: przekroczono czas żądania</translation>
    </message>
    <message>
        <source>The update check was interrupted before the server answered</source>
        <translation>Sprawdzanie aktualizacji przerwano, zanim serwer odpowiedział</translation>
    </message>
    <message>
        <source>The update address &quot;%1&quot; is not an http or https address</source>
        <translation>Adres aktualizacji „%1” nie jest adresem http ani https</translation>
    </message>
    <message>
        <source>Too many redirections (more than %1) while fetching the update document</source>
        <translation>Zbyt wiele przekierowań (ponad %1) podczas pobierania dokumentu aktualizacji</translation>
    </message>
    <message>
        <source>The update server redirected to &quot;%1&quot;, which is not an http or https address</source>
        <translation>Serwer aktualizacji przekierował do „%1”, który nie jest adresem http ani https</translation>
    </message>
    <message>
        <source>The update server redirected from a secure address to the insecure &quot;%1&quot;; the update document would not be authenticated there</source>
        <translation>Serwer aktualizacji przekierował z bezpiecznego adresu do niezabezpieczonego „%1”; tam dokument aktualizacji nie byłby uwierzytelniony</translation>
    </message>
    <message>
        <source>Unknown character set &quot;%1&quot; in the update server&apos;s answer</source>
        <translation>Nieznany zestaw znaków „%1” w odpowiedzi serwera aktualizacji</translation>
    </message>
</context>
<context>
    <name>quivvo::ActivityIndicator</name>
    <message>
        <source>Busy</source>
        <translation>Zajęty</translation>
    </message>
</context>
<context>
    <name>quivvo::NumberBox</name>
    <message>
        <source>Increase</source>
        <translation>Zwiększ</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>Zmniejsz</translation>
    </message>
</context>
<context>
    <name>quivvo::ProgressStatus</name>
    <message>
        <source>Progress</source>
        <translation>Postęp</translation>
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
        <translation>Stan</translation>
    </message>
</context>
<context>
    <name>quivvo::Tdm</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Nie można ustawić danych dla „%1”</translation>
    </message>
</context>
<context>
    <name>quivvo::TfAbout</name>
    <message>
        <source>Operation System</source>
        <translation>System operacyjny</translation>
    </message>
</context>
<context>
    <name>quivvo::TfRules</name>
    <message>
        <source>The working hours cannot begin and end at the same time; this change is not stored.</source>
        <translation>Godziny pracy nie mogą zaczynać się i kończyć o tej samej porze; ta zmiana nie zostanie zapisana.</translation>
    </message>
    <message>
        <source>At least one working day must stay chosen.</source>
        <translation>Co najmniej jeden dzień roboczy musi pozostać wybrany.</translation>
    </message>
    <message>
        <source>The working hours in the settings file cannot be read: %1. The defaults are shown, and are stored once you change the hours.</source>
        <translation>Nie można odczytać godzin pracy z pliku ustawień: %1. Wyświetlane są wartości domyślne, które zostaną zapisane po zmianie godzin.</translation>
    </message>
</context>
<context>
    <name>quivvo::TfSplashScreen</name>
    <message>
        <source>%1  ver : %2</source>
        <extracomment>The program&apos;s name, then its version number.</extracomment>
        <translation>%1  wersja: %2</translation>
    </message>
</context>
<context>
    <name>quivvo::TfUpdate</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Indeks listy poza zakresem (%1)</translation>
    </message>
    <message>
        <source>There is a new version available : %1</source>
        <translation>Dostępna jest nowa wersja: %1</translation>
    </message>
    <message>
        <source>You have the most current version : %1</source>
        <translation>Masz najnowszą wersję: %1</translation>
    </message>
    <message>
        <source>Checking for update...</source>
        <translation>Sprawdzanie aktualizacji…</translation>
    </message>
    <message>
        <source>Feature not yet complete, please visit %1 to download the latest version</source>
        <translation>Funkcja nie jest jeszcze gotowa, odwiedź %1, aby pobrać najnowszą wersję</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleShortcut</name>
    <message>
        <source>This desktop does not let programs set a shortcut of their own. Bind &quot;quivvoPad --toggle&quot; to keys in the desktop&apos;s keyboard settings instead.</source>
        <translation>To środowisko nie pozwala programom ustawiać własnych skrótów. Zamiast tego przypisz „quivvoPad --toggle” do klawiszy w ustawieniach klawiatury środowiska.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a key combination. Choose other keys.</source>
        <translation>„%1” nie jest kombinacją klawiszy. Wybierz inne klawisze.</translation>
    </message>
    <message>
        <source>%1 is in use by another program. Choose other keys.</source>
        <translation>%1 jest używany przez inny program. Wybierz inne klawisze.</translation>
    </message>
    <message>
        <source>This keyboard has no key for %1. Choose other keys.</source>
        <translation>Ta klawiatura nie ma klawisza dla %1. Wybierz inne klawisze.</translation>
    </message>
    <message>
        <source>The desktop did not allow the shortcut %1.</source>
        <translation>Środowisko nie zezwoliło na skrót %1.</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleSwitch</name>
    <message>
        <source>On</source>
        <translation>Włączone</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Wyłączone</translation>
    </message>
</context>
<context>
    <name>quivvo::TquivvoForm</name>
    <message>
        <source>Pause</source>
        <translation>Wstrzymaj</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 minut</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 minut</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 godzina</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 godziny</translation>
    </message>
    <message>
        <source>Until resumed</source>
        <translation>Do wznowienia</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Wznów</translation>
    </message>
    <message>
        <source>active</source>
        <translation>aktywny</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>bezczynny</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>quivvoPad paused until resumed</source>
        <translation>quivvoPad wstrzymany do wznowienia</translation>
    </message>
    <message>
        <source>quivvoPad keeps the session awake</source>
        <translation>quivvoPad utrzymuje sesję aktywną</translation>
    </message>
    <message>
        <source>quivvoPad: %1</source>
        <translation>quivvoPad: %1</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 minute</source>
        <translation>quivvoPad przestał utrzymywać sesję aktywną: nie ma cię od 1 minuty</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 minutes</source>
        <translation>quivvoPad przestał utrzymywać sesję aktywną: nie ma cię od %1 min</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 hour</source>
        <translation>quivvoPad przestał utrzymywać sesję aktywną: nie ma cię od 1 godziny</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 hours</source>
        <translation>quivvoPad przestał utrzymywać sesję aktywną: nie ma cię od %1 godz.</translation>
    </message>
</context>
</TS>
