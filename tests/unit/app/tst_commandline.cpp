// Reading the program's arguments: which command, its value, and what is refused as wrong usage.

#include "app/CommandLine.h"

#include <QTest>
#include <QTimeZone>

using namespace quivvo;

// Feeds argument lists to parseCommandLine and checks the CommandLine it returns, with one table
// for lines that are understood and one for lines that are refused. The test slot next to a table
// fetches its rows, so a new case is usually just a new row. Understood lines must leave the error
// text empty; refused ones must give the UsageError action and a message containing the expected
// words. The two enum types are declared as metatypes so that they can be stored in the data
// columns.
Q_DECLARE_METATYPE(CommandLine::Action)
Q_DECLARE_METATYPE(ControlRequest::Kind)

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commands_data();
    void commands();
    void usageErrors_data();
    void usageErrors();
    void requestsToSend_data();
    void requestsToSend();
    void usageTellsTheExitStatuses();
};

void TestCommandLine::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<ControlRequest::Kind>("kind");
    QTest::addColumn<qint64>("durationMs"); // -1: none
    QTest::addColumn<QString>("clock");     // empty: none
    QTest::addColumn<bool>("json");
    using A = CommandLine::Action;
    using K = ControlRequest::Kind;
    QTest::newRow("nothing: start") << QStringList{} << A::Run << K::Show << qint64(-1) << QString() << false;
    QTest::newRow("Qt's own options: start")
        << QStringList{"-platform", "xcb", "-reverse"} << A::Run << K::Show << qint64(-1) << QString() << false;
    QTest::newRow("help") << QStringList{"--help"} << A::Help << K::Show << qint64(-1) << QString() << false;
    QTest::newRow("version") << QStringList{"--version"} << A::Version << K::Show << qint64(-1) << QString() << false;
    QTest::newRow("status") << QStringList{"--status"} << A::Send << K::Status << qint64(-1) << QString() << false;
    QTest::newRow("status as JSON") << QStringList{"--status", "--json"} << A::Send << K::Status << qint64(-1)
                                    << QString() << true;
    QTest::newRow("JSON first") << QStringList{"--json", "--status"} << A::Send << K::Status << qint64(-1) << QString()
                                << true;
    QTest::newRow("pause until resumed") << QStringList{"--pause"} << A::Send << K::Pause << qint64(-1) << QString()
                                         << false;
    QTest::newRow("pause 1h30m") << QStringList{"--pause", "1h30m"} << A::Send << K::Pause << qint64(5'400'000)
                                 << QString() << false;
    QTest::newRow("pause=90s") << QStringList{"--pause=90s"} << A::Send << K::Pause << qint64(90'000) << QString()
                               << false;
    QTest::newRow("pause until 7:05") << QStringList{"--pause-until", "7:05"} << A::Send << K::PauseUntil << qint64(-1)
                                      << QStringLiteral("07:05") << false;
    QTest::newRow("pause-until=23:59") << QStringList{"--pause-until=23:59"} << A::Send << K::PauseUntil << qint64(-1)
                                       << QStringLiteral("23:59") << false;
    QTest::newRow("resume") << QStringList{"--resume"} << A::Send << K::Resume << qint64(-1) << QString() << false;
    QTest::newRow("toggle") << QStringList{"--toggle"} << A::Send << K::Toggle << qint64(-1) << QString() << false;
    QTest::newRow("quit") << QStringList{"--quit"} << A::Send << K::Quit << qint64(-1) << QString() << false;
    QTest::newRow("show") << QStringList{"--show"} << A::Send << K::Show << qint64(-1) << QString() << false;
    // A word with one dash after the value is Qt's again.
    QTest::newRow("pause 30m, then Qt's options") << QStringList{"--pause", "30m", "-platform", "xcb"} << A::Send
                                                  << K::Pause << qint64(1'800'000) << QString() << false;
    QTest::newRow("Qt's options, then pause")
        << QStringList{"-platform", "xcb", "--pause"} << A::Send << K::Pause << qint64(-1) << QString() << false;
}

void TestCommandLine::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(ControlRequest::Kind, kind);
    QFETCH(qint64, durationMs);
    QFETCH(QString, clock);
    QFETCH(bool, json);
    const CommandLine line = parseCommandLine(arguments);
    QVERIFY2(line.error.isEmpty(), qPrintable(line.error));
    QCOMPARE(line.action, action);
    if (action == CommandLine::Action::Send) {
        QCOMPARE(line.request.kind, kind);
    }
    // An absent duration becomes -1 and an absent clock time an empty string, matching the table's
    // fillers, so a row also proves that neither was set by accident.
    QCOMPARE(line.request.durationMs.value_or(-1), durationMs);
    QCOMPARE(line.pauseUntilClock ? line.pauseUntilClock->toString(QStringLiteral("HH:mm")) : QString(), clock);
    QCOMPARE(line.json, json);
}

void TestCommandLine::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown option") << QStringList{"--pasue"} << "unknown option '--pasue'";
    QTest::newRow("bad duration") << QStringList{"--pause", "5x"} << "invalid duration '5x'";
    QTest::newRow("empty duration") << QStringList{"--pause="} << "invalid duration ''";
    QTest::newRow("zero duration") << QStringList{"--pause", "0m"} << "invalid duration '0m'";
    QTest::newRow("over a week") << QStringList{"--pause", "169h"} << "invalid duration '169h'";
    QTest::newRow("no time of day") << QStringList{"--pause-until"} << "needs a time of day";
    QTest::newRow("24:00") << QStringList{"--pause-until", "24:00"} << "invalid time of day '24:00'";
    QTest::newRow("two commands") << QStringList{"--pause", "--resume"} << "one command at a time";
    QTest::newRow("the same twice") << QStringList{"--status", "--status"} << "one command at a time";
    QTest::newRow("JSON alone") << QStringList{"--json"} << "--json goes with --status only";
    QTest::newRow("JSON with pause") << QStringList{"--pause", "--json"} << "--json goes with --status only";
    QTest::newRow("a value where none goes") << QStringList{"--quit=now"} << "option '--quit' takes no value";
    QTest::newRow("a stray word") << QStringList{"now"} << "unexpected argument 'now'";
    QTest::newRow("a word after a command") << QStringList{"--resume", "now"} << "unexpected argument 'now'";
    // The word after --pause and --pause-until is their value whatever it begins with; only another option of
    // two dashes leaves --pause without one.
    QTest::newRow("a negative duration") << QStringList{"--pause", "-30m"} << "invalid duration '-30m': a sign";
    QTest::newRow("a negative number") << QStringList{"--pause", "-5"} << "invalid duration '-5'";
    QTest::newRow("a dash alone") << QStringList{"--pause", "-"} << "invalid duration '-'";
    QTest::newRow("Qt's option where the duration goes")
        << QStringList{"--pause", "-platform", "xcb"} << "invalid duration '-platform'";
    QTest::newRow("an empty word after pause") << QStringList{"--pause", ""} << "invalid duration ''";
    QTest::newRow("a negative time of day") << QStringList{"--pause-until", "-7:00"} << "invalid time of day '-7:00'";
    QTest::newRow("an option where the time goes")
        << QStringList{"--pause-until", "--json"} << "invalid time of day '--json'";
    QTest::newRow("pause, then JSON") << QStringList{"--pause", "--json"} << "--json goes with --status only";
    QTest::newRow("pause 30m, then JSON")
        << QStringList{"--pause", "30m", "--json"} << "--json goes with --status only";
}

void TestCommandLine::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const CommandLine line = parseCommandLine(arguments);
    QCOMPARE(line.action, CommandLine::Action::UsageError);
    // Only a part of the message is compared, so the wording around it can change without touching
    // the table.
    QVERIFY2(line.error.contains(error), qPrintable(line.error));
}

void TestCommandLine::requestsToSend_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("until"); // ISO with offset; empty: none
    QTest::addColumn<QString>("error"); // empty: sent
    // Now is 16 December 2026, 16:48 in Berlin (15:48 UTC).
    QTest::newRow("a duration needs no zone")
        << QByteArray("Nowhere/Land") << QStringList{"--pause", "30m"} << QString() << QString();
    QTest::newRow("later today") << QByteArray("Europe/Berlin") << QStringList{"--pause-until", "23:58"}
                                 << "2026-12-16T23:58:00+01:00" << QString();
    QTest::newRow("tomorrow") << QByteArray("Europe/Berlin") << QStringList{"--pause-until", "7:05"}
                              << "2026-12-17T07:05:00+01:00" << QString();
    QTest::newRow("the zone TZ names") << QByteArray("America/New_York") << QStringList{"--pause-until", "23:58"}
                                       << "2026-12-16T23:58:00-05:00" << QString();
    QTest::newRow("an unknown zone is named")
        << QByteArray("Nowhere/Land") << QStringList{"--pause-until", "23:58"} << QString()
        << "cannot tell when 23:58 comes: the time zone 'Nowhere/Land' is "
           "unknown";
    QTest::newRow("a zone with a typing error") << QByteArray("Europe/Berln") << QStringList{"--pause-until", "8:00"}
                                                << QString() << "the time zone 'Europe/Berln' is unknown";
}

void TestCommandLine::requestsToSend()
{
    QFETCH(QByteArray, tz);
    QFETCH(QStringList, arguments);
    QFETCH(QString, until);
    QFETCH(QString, error);
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", tz);
    const CommandLine line = parseCommandLine(arguments);
    const QDateTime now(QDate(2026, 12, 16), QTime(15, 48), QTimeZone::utc());
    QString why;
    const std::optional<ControlRequest> request = requestToSend(line, now, &why);
    if (hadTz) {
        qputenv("TZ", oldTz);
    } else {
        qunsetenv("TZ");
    }
    QCOMPARE(line.action, CommandLine::Action::Send);
    if (!error.isEmpty()) {
        QVERIFY(!request);
        QVERIFY2(why.contains(error), qPrintable(why));
        return;
    }
    QVERIFY2(request.has_value(), qPrintable(why));
    QCOMPARE(request->kind, line.request.kind);
    QCOMPARE(request->durationMs, line.request.durationMs);
    QCOMPARE(request->until ? isoWithOffset(*request->until) : QString(), until);
    QVERIFY(!encodeRequest(*request).isEmpty());
}

void TestCommandLine::usageTellsTheExitStatuses()
{
    // What scripts go by, as the program returns it (Startup.cpp) and the manual page says it.
    const QString usage = usageText().simplified();
    for (const char* status :
         {"0 done (for --status: active)", "1 paused (for --status) or refused", "2 no quivvoPad runs in this session",
          "3 the quivvoPad of this session did not answer", "64 wrong usage"}) {
        QVERIFY2(usage.contains(QLatin1String(status)), status);
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
