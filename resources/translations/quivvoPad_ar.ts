<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>NudgeRules</name>
    <message>
        <source>paused until resumed</source>
        <translation>متوقف مؤقتًا حتى الاستئناف</translation>
    </message>
    <message>
        <source>paused until %1</source>
        <translation>متوقف مؤقتًا حتى %1</translation>
    </message>
    <message>
        <source>paused: screen locked</source>
        <translation>متوقف مؤقتًا: الشاشة مقفلة</translation>
    </message>
    <message>
        <source>paused: screen locked since %1</source>
        <translation>متوقف مؤقتًا: الشاشة مقفلة منذ %1</translation>
    </message>
    <message>
        <source>paused: on battery</source>
        <translation>متوقف مؤقتًا: يعمل على البطارية</translation>
    </message>
    <message>
        <source>paused: on battery at %1 %</source>
        <translation>متوقف مؤقتًا: يعمل على البطارية عند %1 %</translation>
    </message>
    <message>
        <source>paused: outside working hours until %1</source>
        <translation>متوقف مؤقتًا: خارج ساعات العمل حتى %1</translation>
    </message>
    <message>
        <source>paused: away since %1</source>
        <translation>متوقف مؤقتًا: غائب منذ %1</translation>
    </message>
    <message>
        <source>paused: no external display</source>
        <translation>متوقف مؤقتًا: لا توجد شاشة خارجية</translation>
    </message>
    <message>
        <source>paused: %1 does not run</source>
        <translation>متوقف مؤقتًا: %1 لا يعمل</translation>
    </message>
    <message>
        <source>paused: none of %1 runs</source>
        <translation>متوقف مؤقتًا: لا يعمل أي من %1</translation>
    </message>
    <message>
        <source>paused: a full-screen window is in front</source>
        <translation>متوقف مؤقتًا: توجد نافذة ملء الشاشة في المقدمة</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate this string to the string &apos;LTR&apos; in left-to-right languages or to &apos;RTL&apos; in right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.</comment>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>TfAbout</name>
    <message>
        <source>About</source>
        <translation>حول</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>TfRules</name>
    <message>
        <source>quivvoPad - When To Pause</source>
        <translation>quivvoPad - متى يتوقف مؤقتًا</translation>
    </message>
    <message>
        <source>Pause While Locked :</source>
        <translation>إيقاف مؤقت عند القفل:</translation>
    </message>
    <message>
        <source>Pause On Battery :</source>
        <translation>إيقاف مؤقت على البطارية:</translation>
    </message>
    <message>
        <source>Only Below :</source>
        <translation>فقط دون:</translation>
    </message>
    <message>
        <source>% charge</source>
        <translation>% شحن</translation>
    </message>
    <message>
        <source>0: at any charge</source>
        <translation>0: عند أي مستوى شحن</translation>
    </message>
    <message>
        <source>Working Hours Only :</source>
        <translation>ساعات العمل فقط:</translation>
    </message>
    <message>
        <source>From :</source>
        <translation>من:</translation>
    </message>
    <message>
        <source>To :</source>
        <translation>إلى:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>TfSettings</name>
    <message>
        <source>quivvoPad Settings</source>
        <translation>إعدادات quivvoPad</translation>
    </message>
    <message>
        <source>Run At Start Up :</source>
        <translation>التشغيل عند بدء التشغيل:</translation>
    </message>
    <message>
        <source>Minimize At Start Up :</source>
        <translation>التصغير عند بدء التشغيل:</translation>
    </message>
    <message>
        <source>Stealth Mode :</source>
        <translation>وضع التخفي:</translation>
    </message>
    <message>
        <source>Run Every :</source>
        <translation>التشغيل كل:</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>دقيقة</translation>
    </message>
    <message>
        <source>Mouse Move :</source>
        <translation>تحريك الفأرة:</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>بكسل</translation>
    </message>
    <message>
        <source>Theme :</source>
        <translation>السمة:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>When to pause…</source>
        <translation>متى يتوقف مؤقتًا…</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>السمة</translation>
    </message>
</context>
<context>
    <name>TfSplashScreen</name>
    <message>
        <source>Splash Screen</source>
        <translation>شاشة البداية</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>جارٍ التحميل...</translation>
    </message>
</context>
<context>
    <name>TfUpdate</name>
    <message>
        <source>quivvoPad - Check For Update</source>
        <translation>quivvoPad - التحقق من وجود تحديث</translation>
    </message>
    <message>
        <source>     quivvoPad Updates</source>
        <translation>     تحديثات quivvoPad</translation>
    </message>
    <message>
        <source>CHECK FOR UPDATES</source>
        <translation>التحقق من وجود تحديثات</translation>
    </message>
    <message>
        <source>This Version :</source>
        <translation>هذا الإصدار:</translation>
    </message>
    <message>
        <source>Available Version :</source>
        <translation>الإصدار المتاح:</translation>
    </message>
    <message>
        <source>INSTALL</source>
        <translation>تثبيت</translation>
    </message>
</context>
<context>
    <name>ThemeManager</name>
    <message>
        <source>Style &apos;%1&apos; not found</source>
        <translation>لم يُعثر على النمط &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>TquivvoForm</name>
    <message>
        <source>Idle Time :</source>
        <translation>مدة الخمول:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>فتح</translation>
    </message>
    <message>
        <source>Settings	Ctrl+S</source>
        <translation>الإعدادات	Ctrl+S</translation>
    </message>
    <message>
        <source>About	Ctrl+A</source>
        <translation>حول	Ctrl+A</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>التحقق من وجود تحديثات</translation>
    </message>
    <message>
        <source>&amp;Quit	Ctrl+Q</source>
        <translation>إ&amp;نهاء	Ctrl+Q</translation>
    </message>
</context>
<context>
    <name>UpdateFetcher</name>
    <message>
        <source>1 second</source>
        <translation>ثانية واحدة</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 ثانية</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ملي ثانية</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 كيلوبايت</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 بايت</translation>
    </message>
    <message>
        <source>The update document is larger than %1</source>
        <translation>مستند التحديث أكبر من %1</translation>
    </message>
    <message>
        <source>The secure connection to the update server %1 failed: its certificate or TLS handshake was not accepted (%2)</source>
        <translation>فشل الاتصال الآمن بخادم التحديث %1: لم تُقبل شهادته أو مصافحة TLS (%2)</translation>
    </message>
    <message>
        <source>Could not fetch the update document from %1: %2</source>
        <translation>تعذر جلب مستند التحديث من %1: %2</translation>
    </message>
    <message>
        <source>The update server did not answer within %1: the request timed out</source>
        <translation>لم يستجب خادم التحديث خلال %1: انتهت مهلة الطلب</translation>
    </message>
    <message>
        <source>The update check was interrupted before the server answered</source>
        <translation>انقطع التحقق من وجود تحديث قبل أن يستجيب الخادم</translation>
    </message>
    <message>
        <source>The update address &quot;%1&quot; is not an http or https address</source>
        <translation>عنوان التحديث &quot;%1&quot; ليس عنوان http أو https</translation>
    </message>
    <message>
        <source>Too many redirections (more than %1) while fetching the update document</source>
        <translation>عدد كبير جدًا من عمليات إعادة التوجيه (أكثر من %1) أثناء جلب مستند التحديث</translation>
    </message>
    <message>
        <source>The update server redirected to &quot;%1&quot;, which is not an http or https address</source>
        <translation>أعاد خادم التحديث التوجيه إلى &quot;%1&quot;، وهو ليس عنوان http أو https</translation>
    </message>
    <message>
        <source>The update server redirected from a secure address to the insecure &quot;%1&quot;; the update document would not be authenticated there</source>
        <translation>أعاد خادم التحديث التوجيه من عنوان آمن إلى العنوان غير الآمن &quot;%1&quot;؛ ولن يكون مستند التحديث موثَّقًا هناك</translation>
    </message>
    <message>
        <source>Unknown character set &quot;%1&quot; in the update server&apos;s answer</source>
        <translation>مجموعة محارف غير معروفة &quot;%1&quot; في رد خادم التحديث</translation>
    </message>
</context>
<context>
    <name>quivvo::ActivityIndicator</name>
    <message>
        <source>Busy</source>
        <translation>مشغول</translation>
    </message>
</context>
<context>
    <name>quivvo::NumberBox</name>
    <message>
        <source>Increase</source>
        <translation>زيادة</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>إنقاص</translation>
    </message>
</context>
<context>
    <name>quivvo::ProgressStatus</name>
    <message>
        <source>Progress</source>
        <translation>التقدم</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1٪</translation>
    </message>
</context>
<context>
    <name>quivvo::StatusLight</name>
    <message>
        <source>Status</source>
        <translation>الحالة</translation>
    </message>
</context>
<context>
    <name>quivvo::Tdm</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>تعذر تعيين البيانات لـ &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>quivvo::TfAbout</name>
    <message>
        <source>Operation System</source>
        <translation>نظام التشغيل</translation>
    </message>
</context>
<context>
    <name>quivvo::TfRules</name>
    <message>
        <source>The working hours cannot begin and end at the same time; this change is not stored.</source>
        <translation>لا يمكن أن تبدأ ساعات العمل وتنتهي في الوقت نفسه؛ لن يُحفظ هذا التغيير.</translation>
    </message>
    <message>
        <source>At least one working day must stay chosen.</source>
        <translation>يجب أن يبقى يوم عمل واحد على الأقل محددًا.</translation>
    </message>
    <message>
        <source>The working hours in the settings file cannot be read: %1. The defaults are shown, and are stored once you change the hours.</source>
        <translation>تعذرت قراءة ساعات العمل في ملف الإعدادات: %1. تُعرض القيم الافتراضية، وتُحفظ بمجرد تغيير الساعات.</translation>
    </message>
</context>
<context>
    <name>quivvo::TfSplashScreen</name>
    <message>
        <source>%1  ver : %2</source>
        <extracomment>The program&apos;s name, then its version number.</extracomment>
        <translation>%1  الإصدار: %2</translation>
    </message>
</context>
<context>
    <name>quivvo::TfUpdate</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>فهرس القائمة خارج النطاق (%1)</translation>
    </message>
    <message>
        <source>There is a new version available : %1</source>
        <translation>يتوفر إصدار جديد: %1</translation>
    </message>
    <message>
        <source>You have the most current version : %1</source>
        <translation>لديك أحدث إصدار: %1</translation>
    </message>
    <message>
        <source>Checking for update...</source>
        <translation>جارٍ التحقق من وجود تحديث...</translation>
    </message>
    <message>
        <source>Feature not yet complete, please visit %1 to download the latest version</source>
        <translation>الميزة لم تكتمل بعد، يرجى زيارة %1 لتنزيل أحدث إصدار</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleShortcut</name>
    <message>
        <source>This desktop does not let programs set a shortcut of their own. Bind &quot;quivvoPad --toggle&quot; to keys in the desktop&apos;s keyboard settings instead.</source>
        <translation>لا يسمح سطح المكتب هذا للبرامج بتعيين اختصار خاص بها. اربط بدلًا من ذلك &quot;quivvoPad --toggle&quot; بمفاتيح في إعدادات لوحة المفاتيح لسطح المكتب.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a key combination. Choose other keys.</source>
        <translation>&quot;%1&quot; ليس تركيبة مفاتيح. اختر مفاتيح أخرى.</translation>
    </message>
    <message>
        <source>%1 is in use by another program. Choose other keys.</source>
        <translation>يستخدم برنامج آخر %1. اختر مفاتيح أخرى.</translation>
    </message>
    <message>
        <source>This keyboard has no key for %1. Choose other keys.</source>
        <translation>لا تحتوي لوحة المفاتيح هذه على مفتاح لـ %1. اختر مفاتيح أخرى.</translation>
    </message>
    <message>
        <source>The desktop did not allow the shortcut %1.</source>
        <translation>لم يسمح سطح المكتب بالاختصار %1.</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleSwitch</name>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
</context>
<context>
    <name>quivvo::TquivvoForm</name>
    <message>
        <source>Pause</source>
        <translation>إيقاف مؤقت</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 دقيقة</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 دقيقة</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>ساعة واحدة</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>ساعتان</translation>
    </message>
    <message>
        <source>Until resumed</source>
        <translation>حتى الاستئناف</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>استئناف</translation>
    </message>
    <message>
        <source>active</source>
        <translation>نشط</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>خامل</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1، %2</translation>
    </message>
    <message>
        <source>quivvoPad paused until resumed</source>
        <translation>quivvoPad متوقف مؤقتًا حتى الاستئناف</translation>
    </message>
    <message>
        <source>quivvoPad keeps the session awake</source>
        <translation>quivvoPad يبقي الجلسة نشطة</translation>
    </message>
    <message>
        <source>quivvoPad: %1</source>
        <translation>quivvoPad: %1</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 minute</source>
        <translation>توقف quivvoPad عن إبقاء الجلسة نشطة: أنت غائب منذ دقيقة واحدة</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 minutes</source>
        <translation>توقف quivvoPad عن إبقاء الجلسة نشطة: أنت غائب منذ %1 دقيقة</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 hour</source>
        <translation>توقف quivvoPad عن إبقاء الجلسة نشطة: أنت غائب منذ ساعة واحدة</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 hours</source>
        <translation>توقف quivvoPad عن إبقاء الجلسة نشطة: أنت غائب منذ %1 ساعة</translation>
    </message>
</context>
</TS>
