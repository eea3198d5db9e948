<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TquivvoForm</name>
    <message>
        <source>Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Settings	Ctrl+S</source>
        <translation>Einstellungen	Strg+E</translation>
    </message>
    <message>
        <source>About	Ctrl+A</source>
        <translation>Info	Ctrl+A</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit	Ctrl+Q</source>
        <translation>&amp;Beenden	Ctrl+Q</translation>
    </message>
</context>
<context>
    <name>quivvo::TquivvoForm</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>&amp;Fortsetzen</translation>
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
</context>
<context>
    <name>quivvo::TfUpdate</name>
    <message>
        <source>There is a new version available : %1</source>
        <translation>Eine neue Version ist verfügbar</translation>
    </message>
</context>
</TS>
