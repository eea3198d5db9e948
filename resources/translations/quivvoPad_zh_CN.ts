<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>NudgeRules</name>
    <message>
        <source>paused until resumed</source>
        <translation>已暂停，直到恢复</translation>
    </message>
    <message>
        <source>paused until %1</source>
        <translation>已暂停，直到 %1</translation>
    </message>
    <message>
        <source>paused: screen locked</source>
        <translation>已暂停：屏幕已锁定</translation>
    </message>
    <message>
        <source>paused: screen locked since %1</source>
        <translation>已暂停：自 %1 起屏幕已锁定</translation>
    </message>
    <message>
        <source>paused: on battery</source>
        <translation>已暂停：使用电池</translation>
    </message>
    <message>
        <source>paused: on battery at %1 %</source>
        <translation>已暂停：使用电池，电量 %1%</translation>
    </message>
    <message>
        <source>paused: outside working hours until %1</source>
        <translation>已暂停：非工作时间，直到 %1</translation>
    </message>
    <message>
        <source>paused: away since %1</source>
        <translation>已暂停：自 %1 起离开</translation>
    </message>
    <message>
        <source>paused: no external display</source>
        <translation>已暂停：没有外接显示器</translation>
    </message>
    <message>
        <source>paused: %1 does not run</source>
        <translation>已暂停：%1 未运行</translation>
    </message>
    <message>
        <source>paused: none of %1 runs</source>
        <translation>已暂停：%1 均未运行</translation>
    </message>
    <message>
        <source>paused: a full-screen window is in front</source>
        <translation>已暂停：前台是全屏窗口</translation>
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
        <translation>关于</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>TfRules</name>
    <message>
        <source>quivvoPad - When To Pause</source>
        <translation>quivvoPad - 何时暂停</translation>
    </message>
    <message>
        <source>Pause While Locked :</source>
        <translation>锁屏时暂停：</translation>
    </message>
    <message>
        <source>Pause On Battery :</source>
        <translation>使用电池时暂停：</translation>
    </message>
    <message>
        <source>Only Below :</source>
        <translation>仅低于：</translation>
    </message>
    <message>
        <source>% charge</source>
        <translation>% 电量</translation>
    </message>
    <message>
        <source>0: at any charge</source>
        <translation>0：任意电量</translation>
    </message>
    <message>
        <source>Working Hours Only :</source>
        <translation>仅限工作时间：</translation>
    </message>
    <message>
        <source>From :</source>
        <translation>从：</translation>
    </message>
    <message>
        <source>To :</source>
        <translation>到：</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>TfSettings</name>
    <message>
        <source>quivvoPad Settings</source>
        <translation>quivvoPad 设置</translation>
    </message>
    <message>
        <source>Run At Start Up :</source>
        <translation>开机时运行：</translation>
    </message>
    <message>
        <source>Minimize At Start Up :</source>
        <translation>启动时最小化：</translation>
    </message>
    <message>
        <source>Stealth Mode :</source>
        <translation>隐身模式：</translation>
    </message>
    <message>
        <source>Run Every :</source>
        <translation>运行间隔：</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Mouse Move :</source>
        <translation>鼠标移动：</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>Theme :</source>
        <translation>主题：</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>When to pause…</source>
        <translation>何时暂停…</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>主题</translation>
    </message>
</context>
<context>
    <name>TfSplashScreen</name>
    <message>
        <source>Splash Screen</source>
        <translation>启动画面</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>正在加载...</translation>
    </message>
</context>
<context>
    <name>TfUpdate</name>
    <message>
        <source>quivvoPad - Check For Update</source>
        <translation>quivvoPad - 检查更新</translation>
    </message>
    <message>
        <source>     quivvoPad Updates</source>
        <translation>     quivvoPad 更新</translation>
    </message>
    <message>
        <source>CHECK FOR UPDATES</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>This Version :</source>
        <translation>此版本：</translation>
    </message>
    <message>
        <source>Available Version :</source>
        <translation>可用版本：</translation>
    </message>
    <message>
        <source>INSTALL</source>
        <translation>安装</translation>
    </message>
</context>
<context>
    <name>ThemeManager</name>
    <message>
        <source>Style &apos;%1&apos; not found</source>
        <translation>找不到样式“%1”</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>TquivvoForm</name>
    <message>
        <source>Idle Time :</source>
        <translation>空闲时间：</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Settings	Ctrl+S</source>
        <translation>设置	Ctrl+S</translation>
    </message>
    <message>
        <source>About	Ctrl+A</source>
        <translation>关于	Ctrl+A</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>&amp;Quit	Ctrl+Q</source>
        <translation>退出(&amp;Q)	Ctrl+Q</translation>
    </message>
</context>
<context>
    <name>UpdateFetcher</name>
    <message>
        <source>1 second</source>
        <translation>1 秒</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 毫秒</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 KiB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>The update document is larger than %1</source>
        <translation>更新文档大于 %1</translation>
    </message>
    <message>
        <source>The secure connection to the update server %1 failed: its certificate or TLS handshake was not accepted (%2)</source>
        <translation>与更新服务器 %1 的安全连接失败：其证书或 TLS 握手未被接受（%2）</translation>
    </message>
    <message>
        <source>Could not fetch the update document from %1: %2</source>
        <translation>无法从 %1 获取更新文档：%2</translation>
    </message>
    <message>
        <source>The update server did not answer within %1: the request timed out</source>
        <translation>更新服务器未在 %1 内响应：请求超时</translation>
    </message>
    <message>
        <source>The update check was interrupted before the server answered</source>
        <translation>更新检查在服务器响应之前被中断</translation>
    </message>
    <message>
        <source>The update address &quot;%1&quot; is not an http or https address</source>
        <translation>更新地址“%1”不是 http 或 https 地址</translation>
    </message>
    <message>
        <source>Too many redirections (more than %1) while fetching the update document</source>
        <translation>获取更新文档时重定向次数过多（超过 %1 次）</translation>
    </message>
    <message>
        <source>The update server redirected to &quot;%1&quot;, which is not an http or https address</source>
        <translation>更新服务器重定向到了“%1”，它不是 http 或 https 地址</translation>
    </message>
    <message>
        <source>The update server redirected from a secure address to the insecure &quot;%1&quot;; the update document would not be authenticated there</source>
        <translation>更新服务器从安全地址重定向到了不安全的“%1”；在那里更新文档将无法验证</translation>
    </message>
    <message>
        <source>Unknown character set &quot;%1&quot; in the update server&apos;s answer</source>
        <translation>更新服务器的响应中有未知的字符集“%1”</translation>
    </message>
</context>
<context>
    <name>quivvo::ActivityIndicator</name>
    <message>
        <source>Busy</source>
        <translation>忙碌</translation>
    </message>
</context>
<context>
    <name>quivvo::NumberBox</name>
    <message>
        <source>Increase</source>
        <translation>增加</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>减少</translation>
    </message>
</context>
<context>
    <name>quivvo::ProgressStatus</name>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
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
        <translation>状态</translation>
    </message>
</context>
<context>
    <name>quivvo::Tdm</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>无法设置“%1”的数据</translation>
    </message>
</context>
<context>
    <name>quivvo::TfAbout</name>
    <message>
        <source>Operation System</source>
        <translation>操作系统</translation>
    </message>
</context>
<context>
    <name>quivvo::TfRules</name>
    <message>
        <source>The working hours cannot begin and end at the same time; this change is not stored.</source>
        <translation>工作时间的开始和结束不能是同一时刻；此更改不会保存。</translation>
    </message>
    <message>
        <source>At least one working day must stay chosen.</source>
        <translation>必须至少保留选中一个工作日。</translation>
    </message>
    <message>
        <source>The working hours in the settings file cannot be read: %1. The defaults are shown, and are stored once you change the hours.</source>
        <translation>无法读取设置文件中的工作时间：%1。现在显示的是默认值，您更改时间后即会保存。</translation>
    </message>
</context>
<context>
    <name>quivvo::TfSplashScreen</name>
    <message>
        <source>%1  ver : %2</source>
        <extracomment>The program&apos;s name, then its version number.</extracomment>
        <translation>%1  版本：%2</translation>
    </message>
</context>
<context>
    <name>quivvo::TfUpdate</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>列表索引越界（%1）</translation>
    </message>
    <message>
        <source>There is a new version available : %1</source>
        <translation>有新版本可用：%1</translation>
    </message>
    <message>
        <source>You have the most current version : %1</source>
        <translation>您使用的是最新版本：%1</translation>
    </message>
    <message>
        <source>Checking for update...</source>
        <translation>正在检查更新...</translation>
    </message>
    <message>
        <source>Feature not yet complete, please visit %1 to download the latest version</source>
        <translation>功能尚未完成，请访问 %1 下载最新版本</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleShortcut</name>
    <message>
        <source>This desktop does not let programs set a shortcut of their own. Bind &quot;quivvoPad --toggle&quot; to keys in the desktop&apos;s keyboard settings instead.</source>
        <translation>此桌面不允许程序设置自己的快捷键。请改为在桌面的键盘设置中将“quivvoPad --toggle”绑定到按键。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a key combination. Choose other keys.</source>
        <translation>“%1”不是按键组合。请选择其他按键。</translation>
    </message>
    <message>
        <source>%1 is in use by another program. Choose other keys.</source>
        <translation>%1 已被其他程序使用。请选择其他按键。</translation>
    </message>
    <message>
        <source>This keyboard has no key for %1. Choose other keys.</source>
        <translation>此键盘没有 %1 对应的按键。请选择其他按键。</translation>
    </message>
    <message>
        <source>The desktop did not allow the shortcut %1.</source>
        <translation>桌面不允许快捷键 %1。</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleSwitch</name>
    <message>
        <source>On</source>
        <translation>开</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
</context>
<context>
    <name>quivvo::TquivvoForm</name>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 分钟</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 分钟</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 小时</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 小时</translation>
    </message>
    <message>
        <source>Until resumed</source>
        <translation>直到恢复</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>active</source>
        <translation>活动</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1，%2</translation>
    </message>
    <message>
        <source>quivvoPad paused until resumed</source>
        <translation>quivvoPad 已暂停，直到恢复</translation>
    </message>
    <message>
        <source>quivvoPad keeps the session awake</source>
        <translation>quivvoPad 正在保持会话唤醒</translation>
    </message>
    <message>
        <source>quivvoPad: %1</source>
        <translation>quivvoPad：%1</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 minute</source>
        <translation>quivvoPad 已停止保持会话唤醒：您已离开 1 分钟</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 minutes</source>
        <translation>quivvoPad 已停止保持会话唤醒：您已离开 %1 分钟</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 hour</source>
        <translation>quivvoPad 已停止保持会话唤醒：您已离开 1 小时</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 hours</source>
        <translation>quivvoPad 已停止保持会话唤醒：您已离开 %1 小时</translation>
    </message>
</context>
</TS>
