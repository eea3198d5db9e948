<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>NudgeRules</name>
    <message>
        <source>paused until resumed</source>
        <translation>再開するまで一時停止中</translation>
    </message>
    <message>
        <source>paused until %1</source>
        <translation>%1 まで一時停止中</translation>
    </message>
    <message>
        <source>paused: screen locked</source>
        <translation>一時停止中: 画面ロック</translation>
    </message>
    <message>
        <source>paused: screen locked since %1</source>
        <translation>一時停止中: %1 から画面ロック</translation>
    </message>
    <message>
        <source>paused: on battery</source>
        <translation>一時停止中: バッテリー駆動</translation>
    </message>
    <message>
        <source>paused: on battery at %1 %</source>
        <translation>一時停止中: バッテリー駆動 (残量 %1 %)</translation>
    </message>
    <message>
        <source>paused: outside working hours until %1</source>
        <translation>一時停止中: 勤務時間外 (%1 まで)</translation>
    </message>
    <message>
        <source>paused: away since %1</source>
        <translation>一時停止中: %1 から離席</translation>
    </message>
    <message>
        <source>paused: no external display</source>
        <translation>一時停止中: 外部ディスプレイなし</translation>
    </message>
    <message>
        <source>paused: %1 does not run</source>
        <translation>一時停止中: %1 が実行されていません</translation>
    </message>
    <message>
        <source>paused: none of %1 runs</source>
        <translation>一時停止中: %1 のいずれも実行されていません</translation>
    </message>
    <message>
        <source>paused: a full-screen window is in front</source>
        <translation>一時停止中: 全画面ウィンドウが前面にあります</translation>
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
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>TfRules</name>
    <message>
        <source>quivvoPad - When To Pause</source>
        <translation>quivvoPad - 一時停止の条件</translation>
    </message>
    <message>
        <source>Pause While Locked :</source>
        <translation>ロック中は一時停止:</translation>
    </message>
    <message>
        <source>Pause On Battery :</source>
        <translation>バッテリー駆動時は一時停止:</translation>
    </message>
    <message>
        <source>Only Below :</source>
        <translation>次の値未満のみ:</translation>
    </message>
    <message>
        <source>% charge</source>
        <translation>% (残量)</translation>
    </message>
    <message>
        <source>0: at any charge</source>
        <translation>0: 残量に関係なく</translation>
    </message>
    <message>
        <source>Working Hours Only :</source>
        <translation>勤務時間のみ:</translation>
    </message>
    <message>
        <source>From :</source>
        <translation>開始:</translation>
    </message>
    <message>
        <source>To :</source>
        <translation>終了:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>TfSettings</name>
    <message>
        <source>quivvoPad Settings</source>
        <translation>quivvoPad の設定</translation>
    </message>
    <message>
        <source>Run At Start Up :</source>
        <translation>ログイン時に起動:</translation>
    </message>
    <message>
        <source>Minimize At Start Up :</source>
        <translation>起動時に最小化:</translation>
    </message>
    <message>
        <source>Stealth Mode :</source>
        <translation>ステルスモード:</translation>
    </message>
    <message>
        <source>Run Every :</source>
        <translation>実行間隔:</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Mouse Move :</source>
        <translation>マウスの移動量:</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>ピクセル</translation>
    </message>
    <message>
        <source>Theme :</source>
        <translation>テーマ:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>When to pause…</source>
        <translation>一時停止の条件…</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>テーマ</translation>
    </message>
</context>
<context>
    <name>TfSplashScreen</name>
    <message>
        <source>Splash Screen</source>
        <translation>スプラッシュ画面</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>読み込み中...</translation>
    </message>
</context>
<context>
    <name>TfUpdate</name>
    <message>
        <source>quivvoPad - Check For Update</source>
        <translation>quivvoPad - 更新の確認</translation>
    </message>
    <message>
        <source>     quivvoPad Updates</source>
        <translation>     quivvoPad の更新</translation>
    </message>
    <message>
        <source>CHECK FOR UPDATES</source>
        <translation>更新を確認</translation>
    </message>
    <message>
        <source>This Version :</source>
        <translation>このバージョン:</translation>
    </message>
    <message>
        <source>Available Version :</source>
        <translation>利用可能なバージョン:</translation>
    </message>
    <message>
        <source>INSTALL</source>
        <translation>インストール</translation>
    </message>
</context>
<context>
    <name>ThemeManager</name>
    <message>
        <source>Style &apos;%1&apos; not found</source>
        <translation>スタイル &apos;%1&apos; が見つかりません</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>TquivvoForm</name>
    <message>
        <source>Idle Time :</source>
        <translation>アイドル時間:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Settings	Ctrl+S</source>
        <translation>設定	Ctrl+S</translation>
    </message>
    <message>
        <source>About	Ctrl+A</source>
        <translation>バージョン情報	Ctrl+A</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>更新の確認</translation>
    </message>
    <message>
        <source>&amp;Quit	Ctrl+Q</source>
        <translation>終了(&amp;Q)	Ctrl+Q</translation>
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
        <translation>%1 ミリ秒</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 KiB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 バイト</translation>
    </message>
    <message>
        <source>The update document is larger than %1</source>
        <translation>更新情報ファイルが %1 を超えています</translation>
    </message>
    <message>
        <source>The secure connection to the update server %1 failed: its certificate or TLS handshake was not accepted (%2)</source>
        <translation>更新サーバー %1 への安全な接続に失敗しました: 証明書または TLS ハンドシェイクが受け入れられませんでした (%2)</translation>
    </message>
    <message>
        <source>Could not fetch the update document from %1: %2</source>
        <translation>%1 から更新情報ファイルを取得できませんでした: %2</translation>
    </message>
    <message>
        <source>The update server did not answer within %1: the request timed out</source>
        <translation>更新サーバーが %1 以内に応答しませんでした: 要求がタイムアウトしました</translation>
    </message>
    <message>
        <source>The update check was interrupted before the server answered</source>
        <translation>サーバーが応答する前に更新の確認が中断されました</translation>
    </message>
    <message>
        <source>The update address &quot;%1&quot; is not an http or https address</source>
        <translation>更新アドレス &quot;%1&quot; は http または https のアドレスではありません</translation>
    </message>
    <message>
        <source>Too many redirections (more than %1) while fetching the update document</source>
        <translation>更新情報ファイルの取得中にリダイレクトが多すぎます (%1 回を超えました)</translation>
    </message>
    <message>
        <source>The update server redirected to &quot;%1&quot;, which is not an http or https address</source>
        <translation>更新サーバーが &quot;%1&quot; にリダイレクトしましたが、これは http または https のアドレスではありません</translation>
    </message>
    <message>
        <source>The update server redirected from a secure address to the insecure &quot;%1&quot;; the update document would not be authenticated there</source>
        <translation>更新サーバーが安全なアドレスから安全でない &quot;%1&quot; にリダイレクトしました。そこでは更新情報ファイルを認証できません</translation>
    </message>
    <message>
        <source>Unknown character set &quot;%1&quot; in the update server&apos;s answer</source>
        <translation>更新サーバーの応答に不明な文字セット &quot;%1&quot; があります</translation>
    </message>
</context>
<context>
    <name>quivvo::ActivityIndicator</name>
    <message>
        <source>Busy</source>
        <translation>処理中</translation>
    </message>
</context>
<context>
    <name>quivvo::NumberBox</name>
    <message>
        <source>Increase</source>
        <translation>増やす</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>減らす</translation>
    </message>
</context>
<context>
    <name>quivvo::ProgressStatus</name>
    <message>
        <source>Progress</source>
        <translation>進行状況</translation>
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
        <translation>状態</translation>
    </message>
</context>
<context>
    <name>quivvo::Tdm</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>&apos;%1&apos; のデータを設定できませんでした</translation>
    </message>
</context>
<context>
    <name>quivvo::TfAbout</name>
    <message>
        <source>Operation System</source>
        <translation>オペレーティング システム</translation>
    </message>
</context>
<context>
    <name>quivvo::TfRules</name>
    <message>
        <source>The working hours cannot begin and end at the same time; this change is not stored.</source>
        <translation>勤務時間の開始と終了を同じ時刻にすることはできません。この変更は保存されません。</translation>
    </message>
    <message>
        <source>At least one working day must stay chosen.</source>
        <translation>少なくとも 1 つの勤務日を選択したままにしてください。</translation>
    </message>
    <message>
        <source>The working hours in the settings file cannot be read: %1. The defaults are shown, and are stored once you change the hours.</source>
        <translation>設定ファイルの勤務時間を読み取れません: %1。既定値を表示しています。時刻を変更すると保存されます。</translation>
    </message>
</context>
<context>
    <name>quivvo::TfSplashScreen</name>
    <message>
        <source>%1  ver : %2</source>
        <extracomment>The program&apos;s name, then its version number.</extracomment>
        <translation>%1  バージョン: %2</translation>
    </message>
</context>
<context>
    <name>quivvo::TfUpdate</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>リストのインデックスが範囲外です (%1)</translation>
    </message>
    <message>
        <source>There is a new version available : %1</source>
        <translation>新しいバージョンがあります: %1</translation>
    </message>
    <message>
        <source>You have the most current version : %1</source>
        <translation>最新バージョンを使用しています: %1</translation>
    </message>
    <message>
        <source>Checking for update...</source>
        <translation>更新を確認しています...</translation>
    </message>
    <message>
        <source>Feature not yet complete, please visit %1 to download the latest version</source>
        <translation>この機能はまだ完成していません。最新バージョンは %1 からダウンロードしてください</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleShortcut</name>
    <message>
        <source>This desktop does not let programs set a shortcut of their own. Bind &quot;quivvoPad --toggle&quot; to keys in the desktop&apos;s keyboard settings instead.</source>
        <translation>このデスクトップでは、プログラムが独自のショートカットを設定できません。代わりに、デスクトップのキーボード設定で「quivvoPad --toggle」をキーに割り当ててください。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a key combination. Choose other keys.</source>
        <translation>「%1」はキーの組み合わせではありません。別のキーを選んでください。</translation>
    </message>
    <message>
        <source>%1 is in use by another program. Choose other keys.</source>
        <translation>%1 は別のプログラムが使用しています。別のキーを選んでください。</translation>
    </message>
    <message>
        <source>This keyboard has no key for %1. Choose other keys.</source>
        <translation>このキーボードには %1 のキーがありません。別のキーを選んでください。</translation>
    </message>
    <message>
        <source>The desktop did not allow the shortcut %1.</source>
        <translation>デスクトップはショートカット %1 を許可しませんでした。</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleSwitch</name>
    <message>
        <source>On</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
</context>
<context>
    <name>quivvo::TquivvoForm</name>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 分</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 分</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 時間</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 時間</translation>
    </message>
    <message>
        <source>Until resumed</source>
        <translation>再開するまで</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>再開</translation>
    </message>
    <message>
        <source>active</source>
        <translation>アクティブ</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>アイドル</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>quivvoPad paused until resumed</source>
        <translation>quivvoPad は再開するまで一時停止中</translation>
    </message>
    <message>
        <source>quivvoPad keeps the session awake</source>
        <translation>quivvoPad はセッションを起こしたままにしています</translation>
    </message>
    <message>
        <source>quivvoPad: %1</source>
        <translation>quivvoPad: %1</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 minute</source>
        <translation>quivvoPad はセッションの維持を止めました: 1 分間離席しています</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 minutes</source>
        <translation>quivvoPad はセッションの維持を止めました: %1 分間離席しています</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 hour</source>
        <translation>quivvoPad はセッションの維持を止めました: 1 時間離席しています</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 hours</source>
        <translation>quivvoPad はセッションの維持を止めました: %1 時間離席しています</translation>
    </message>
</context>
</TS>
