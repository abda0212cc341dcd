#include "HttpFileServer.h"
#include "bizlib/Database.h"
#include "bizlib/Dictionary.h"
#include "bizlib/Table.h"
#include "config/DownloaderReport.h"
#include "config/IniFile.h"
#include "downloader/DownloadLog.h"
#include "downloader/HttpFetch.h"
#include "downloader/Program.h"
#include "support/TestCertificate.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace bizlib;

namespace {

// A workstation for company 7: its INI file, the web monitor settings file naming the two hot
// folders, and a SQLite business database with the attachments of quotes and orders.
class Downloader : public testing::Test
{
protected:
    void SetUp() override
    {
        m_ini = path("webconsole.ini");
        config::IniFile ini(m_ini);
        ini.write({ { QStringLiteral("Database"), QStringLiteral("File"), QStringLiteral("business.db") },
            { QStringLiteral("General"), QStringLiteral("GlobalPath"), path("global") },
            { QStringLiteral("General"), QStringLiteral("ResourcePath"), path("res") },
            // Where the web monitor leaves uploaded files: local sources may be copied from there.
            { QStringLiteral("WebConsole"), QStringLiteral("AttachmentFolders"), path("src") } });
        config::IniFile webmon(path("global/webmon07.ini"));
        webmon.write({ { QStringLiteral("Settings"), QStringLiteral("HotFolder"), hot() },
            { QStringLiteral("Settings"), QStringLiteral("EdocHotFolder"), edoc() } });
        DatabaseConfig cfg;
        cfg.file = path("business.db");
        cfg.create = true;
        m_db = std::make_unique<Database>(cfg);
        ASSERT_TRUE(m_db->open().isOk());
        ASSERT_TRUE(m_db->ensureSchema(Dictionary::instance()).isOk());
        QDir().mkpath(path("src"));
    }

    QString path(const char *relative) const { return m_dir.filePath(QString::fromUtf8(relative)); }
    QStringList quote41() const
    {
        return { QStringLiteral("company=7"), QStringLiteral("parenttype=quote"), QStringLiteral("parentid=41"),
            QStringLiteral("parentref=1001A") };
    }
    void setHotFolders(const QString &hotFolder, const QString &edocHotFolder)
    {
        config::IniFile webmon(path("global/webmon07.ini"));
        ASSERT_TRUE(webmon.write({ { QStringLiteral("Settings"), QStringLiteral("HotFolder"), hotFolder },
            { QStringLiteral("Settings"), QStringLiteral("EdocHotFolder"), edocHotFolder } }));
    }
    QString hot() const { return path("hot/in"); }
    QString edoc() const { return path("edoc/in"); }

    QString sourceFile(const char *name, const QByteArray &content) const
    {
        const QString p = path("src/") + QString::fromUtf8(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return p;
    }

    struct Attachment
    {
        QString sourceName;
        QString sourceFile;
        int artwork = 0;
        int output = 0;
        qint32 quoteId = 41;
        qint32 orderId = 0;
    };

    void add(const Attachment &a)
    {
        Table t(*m_db, QStringLiteral("Attachments"));
        Record r;
        ASSERT_TRUE(t.prime(r).isOk());
        r.setLong("QuoteID", a.quoteId);
        r.setLong("OrderID", a.orderId);
        r.setText("SourceName", a.sourceName);
        r.setText("SourceFile", a.sourceFile);
        r.setLong("Artwork", a.artwork);
        r.setLong("Output", a.output);
        ASSERT_TRUE(t.insert(r).isOk());
    }

    int runInProcess(const QStringList &args, QString *errText = nullptr)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("WEBCONSOLE_INI"), m_ini);
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int code
            = downloader::Program::run(QStringList { QStringLiteral("downloader") } + args, env, outStream, errStream);
        errStream.flush();
        if (errText)
            *errText = err;
        return code;
    }

    static QStringList files(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList logLines() const
    {
        return QString::fromUtf8(contents(path("hot/downloader.log"))).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    QString m_ini;
    std::unique_ptr<Database> m_db;
};

TEST_F(Downloader, startedAsTheConsoleStartsIt_copiesAndDownloadsIntoTheHotFolders_aFailedDownloadFailsTheRun)
{
    HttpFileServer server(
        { { "/files/logo.png", { 200, "PNG-BYTES", {} } }, { "/old/logo.png", { 302, {}, "/files/logo.png" } } });
    add({ sourceFile("brief.txt", "the brief"), QStringLiteral("brief.txt") });
    // Artwork that is not print-ready goes to the pre-flight folder like any other file.
    add({ server.url(QStringLiteral("/old/logo.png")), QStringLiteral("logo.png"), 1, 0 });
    add({ server.url(QStringLiteral("/missing.pdf")), QStringLiteral("missing.pdf") });
    add({ QStringLiteral("file://") + sourceFile("art.pdf", "%PDF-art"), QStringLiteral("art.pdf"), 1, 1 });
    add({ sourceFile("other.txt", "another quote's"), QStringLiteral("other.txt"), 0, 0, 42 });

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WEBCONSOLE_INI"), m_ini);
    const QString reports = path("reports");
    ASSERT_TRUE(QDir().mkpath(reports));
    env.insert(QString::fromLatin1(config::DownloaderReport::kFolderVariable), reports);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DOWNLOADER_PATH),
        { QStringLiteral("company=07"), QStringLiteral("parenttype=quote"), QStringLiteral("parentid=41"),
            QStringLiteral("parentref=1001A") });
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());

    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("/missing.pdf")) && err.contains(QStringLiteral("404")))
        << err.toStdString();
    EXPECT_EQ(files(hot()), QStringList({ QStringLiteral("1001A_brief.txt"), QStringLiteral("1001A_logo.png") }));
    EXPECT_EQ(contents(hot() + QStringLiteral("/1001A_brief.txt")), "the brief");
    EXPECT_EQ(contents(hot() + QStringLiteral("/1001A_logo.png")), "PNG-BYTES");
    EXPECT_EQ(files(edoc()), QStringList { QStringLiteral("1001A_art.pdf") });
    EXPECT_EQ(contents(edoc() + QStringLiteral("/1001A_art.pdf")), "%PDF-art");

    const QStringList log = logLines();
    ASSERT_EQ(log.size(), 4) << log.join(u'\n').toStdString();
    static const QRegularExpression stamped(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d quote 41 \\(1001A\\): "));
    for (const QString &line : log)
        EXPECT_TRUE(stamped.match(line).hasMatch()) << line.toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("FAILED")).size(), 1);
    EXPECT_TRUE(log.filter(QStringLiteral("FAILED")).value(0).contains(QStringLiteral("missing.pdf")));

    // The console that started it hears how it ended, once; a file there that is no report is told
    // as one that cannot be read, not passed over.
    QFile junk(reports + QStringLiteral("/zz.report"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not json");
    junk.close();
    const QList<config::DownloaderReport> heard = config::DownloaderReport::collect(reports);
    ASSERT_EQ(heard.size(), 2);
    EXPECT_EQ(heard[0].subject, QStringLiteral("Quote 1001A"));
    EXPECT_EQ(heard[0].exitCode, 1);
    EXPECT_TRUE(heard[0].failed());
    EXPECT_TRUE(heard[0].messages.join(u'\n').contains(QStringLiteral("missing.pdf"))) << err.toStdString();
    EXPECT_TRUE(heard[0].messages.filter(QStringLiteral("downloader:")).isEmpty());
    EXPECT_EQ(heard[1].exitCode, -1);
    EXPECT_TRUE(heard[1].messages.value(0).contains(QStringLiteral("cannot be read")));
    EXPECT_TRUE(config::DownloaderReport::collect(reports).isEmpty());
    EXPECT_TRUE(files(reports).isEmpty());
}

// A run that ends without its report (killed, crashed) is still heard of, once, by its mark; a
// run still going, or one whose report is there, is not told as such.
TEST_F(Downloader, aRunThatEndedWithoutItsReportIsCollectedAsFailed)
{
    const QString reports = path("reports");
    ASSERT_TRUE(QDir().mkpath(reports));
    QProcess gone;
    gone.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("exit 0") });
    ASSERT_TRUE(gone.waitForFinished(10000));
    const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
    const auto mark = [&](qint64 pid, const char *subject) {
        QFile f(reports + QStringLiteral("/%1-abcdef12.running").arg(pid));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("{\"subject\": \"") + subject + "\"}");
    };
    mark(deadPid, "Quote 1001A");
    mark(QCoreApplication::applicationPid(), "Quote 1002A"); // this process still runs
    const QList<config::DownloaderReport> heard = config::DownloaderReport::collect(reports);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].subject, QStringLiteral("Quote 1001A"));
    EXPECT_TRUE(heard[0].failed());
    EXPECT_TRUE(heard[0].messages.value(0).contains(QStringLiteral("stopped or crashed")));
    EXPECT_EQ(files(reports).size(), 1) << "the running one's mark stays";
    EXPECT_TRUE(config::DownloaderReport::collect(reports).isEmpty());

    // Ended after writing its report but before removing its mark: the report alone is heard.
    mark(deadPid, "Order 77");
    config::DownloaderReport done;
    done.subject = QStringLiteral("Order 77");
    QString error;
    ASSERT_TRUE(config::DownloaderReport::write(reports, done, &error)) << error.toStdString();
    QDir dir(reports);
    const QString written = dir.entryList({ QStringLiteral("*.report") }).value(0);
    ASSERT_TRUE(dir.rename(written, written.section(u'-', 0, 0) + QStringLiteral("-%1-x.report").arg(deadPid)));
    const QList<config::DownloaderReport> once = config::DownloaderReport::collect(reports);
    ASSERT_EQ(once.size(), 1);
    EXPECT_FALSE(once[0].failed());
    EXPECT_EQ(files(reports).size(), 1);
}

TEST_F(Downloader, sourcesThatAreNeitherWebAddressesNorLocalFiles_areRefused_andNamesKeepOnlyTheirLastPart)
{
    const QString brief = sourceFile("brief.txt", "the brief");
    const QStringList refused { QStringLiteral("ftp://example.com/a.pdf"), QStringLiteral("javascript:alert(1)"),
        QStringLiteral("data:text/plain,hello"), QStringLiteral("src/brief.txt"), path("src/../src/brief.txt"),
        QStringLiteral("C:\\jobs\\a.pdf"), QStringLiteral("file://elsewhere/tmp/a.pdf") };
    for (const QString &source : refused)
        add({ source, QStringLiteral("a.pdf") });
    add({ brief, QStringLiteral("..") });
    add({ brief, QStringLiteral("..\\..\\outside.txt") });

    QString err;
    EXPECT_EQ(runInProcess({ QStringLiteral("company=7"), QStringLiteral("parenttype=quote"),
                               QStringLiteral("parentid=41"), QStringLiteral("parentref=1001A") },
                  &err),
        downloader::Program::SomeFailed);
    EXPECT_EQ(files(hot()), QStringList { QStringLiteral("1001A_outside.txt") });
    EXPECT_TRUE(files(edoc()).isEmpty());
    // Nothing beside the hot folder but the log, nothing anywhere else.
    EXPECT_EQ(files(path("hot")), QStringList { QStringLiteral("downloader.log") });
    QStringList elsewhere = files(m_dir.path());
    elsewhere.removeIf([](const QString &name) { return name.startsWith(QLatin1String("business.db")); });
    EXPECT_EQ(elsewhere, QStringList { QStringLiteral("webconsole.ini") });
    EXPECT_EQ(logLines().filter(QStringLiteral("REFUSED")).size(), refused.size() + 1) << err.toStdString();
}

// Local sources follow the same rules as quote processing's copies: regular files inside an
// allowed folder, within the size limit.
TEST_F(Downloader, localSourcesOutsideTheAllowedFoldersOrNotRegularFiles_areNotCopied)
{
    QDir().mkpath(path("private"));
    QFile secret(path("private/secret.pdf"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly) && secret.write("secret") == 6);
    secret.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("src/pipe.pdf")).constData(), 0600), 0);
    add({ path("private/secret.pdf"), QStringLiteral("secret.pdf") });
    add({ path("src/pipe.pdf"), QStringLiteral("pipe.pdf") });
    add({ sourceFile("art.pdf", "art"), QStringLiteral("art.pdf") });

    EXPECT_EQ(runInProcess(quote41()), downloader::Program::SomeFailed);
    EXPECT_EQ(files(hot()), QStringList { QStringLiteral("1001A_art.pdf") });
    const QStringList log = logLines();
    EXPECT_EQ(log.filter(QStringLiteral("not inside a folder")).size(), 1) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("not a regular file")).size(), 1) << log.join(u'\n').toStdString();
}

TEST_F(Downloader, nameInUse_getsTheNextFreeName_andTheExistingFileStays)
{
    QDir().mkpath(hot());
    QFile existing(hot() + QStringLiteral("/9001_brief.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier");
    existing.close();
    add({ sourceFile("brief.txt", "the brief"), QStringLiteral("brief.txt"), 0, 0, 0, 77 });

    const QStringList args { QStringLiteral("company=7"), QStringLiteral("parenttype=order"),
        QStringLiteral("parentid=77"), QStringLiteral("parentref=9001") };
    EXPECT_EQ(runInProcess(args), downloader::Program::Done);
    EXPECT_EQ(runInProcess(args), downloader::Program::Done);
    EXPECT_EQ(files(hot()),
        QStringList({ QStringLiteral("9001_brief.txt"), QStringLiteral("9001_brief_2.txt"),
            QStringLiteral("9001_brief_3.txt") }));
    EXPECT_EQ(contents(hot() + QStringLiteral("/9001_brief.txt")), "earlier");
    EXPECT_EQ(contents(hot() + QStringLiteral("/9001_brief_3.txt")), "the brief");
}

TEST_F(Downloader, addressesInTheLogAndMessages_loseTheirLoginQueryAndFragment)
{
    HttpFileServer server({ { "/files/logo.png", { 200, "PNG-BYTES", {} } } });
    const QString port = QString::number(QUrl(server.url(QStringLiteral("/"))).port());
    add({ QStringLiteral("http://annuser:s3cret@127.0.0.1:%1/files/logo.png?token=T0KEN#FRAGMENT").arg(port),
        QStringLiteral("logo.png") });
    add({ QStringLiteral("http://127.0.0.1:%1/missing.pdf?sig=S1GNATURE").arg(port), QStringLiteral("missing.pdf") });
    add({ QStringLiteral("ftp://bobuser:pa55word@files.example.com/a.pdf?key=K3Y"), QStringLiteral("a.pdf") });

    QString err;
    EXPECT_EQ(runInProcess(quote41(), &err), downloader::Program::SomeFailed);
    EXPECT_EQ(contents(hot() + QStringLiteral("/1001A_logo.png")), "PNG-BYTES");
    const QString log = logLines().join(u'\n');
    ASSERT_EQ(logLines().size(), 3) << log.toStdString();
    for (const char *secret :
        { "s3cret", "annuser", "T0KEN", "FRAGMENT", "S1GNATURE", "sig=", "pa55word", "bobuser", "K3Y" }) {
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret << " in " << log.toStdString();
        EXPECT_FALSE(err.contains(QLatin1String(secret))) << secret << " in " << err.toStdString();
    }
    EXPECT_TRUE(log.contains(QStringLiteral("http://127.0.0.1:%1/files/logo.png to").arg(port))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("http://127.0.0.1:%1/missing.pdf:").arg(port))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("ftp://files.example.com/a.pdf:"))) << log.toStdString();

    // Addresses too broken to parse lose as much, and paths stay as they are.
    using downloader::DownloadLog;
    EXPECT_EQ(DownloadLog::shownAddress(QStringLiteral("http://u:p/w@host/x?q")), QStringLiteral("http://host/x"));
    EXPECT_EQ(DownloadLog::shownAddress(QStringLiteral("http://u:p@ho st/x#f")), QStringLiteral("http://ho st/x"));
    EXPECT_EQ(DownloadLog::shownAddress(QStringLiteral("/srv/up/a?b.pdf")), QStringLiteral("/srv/up/a?b.pdf"));
}

TEST_F(Downloader, aSymbolicLinkInPlaceOfTheLog_isNotFollowed)
{
    QDir().mkpath(path("hot"));
    const QString victim = path("private.txt");
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mine\n");
    file.close();
    ASSERT_TRUE(QFile::link(victim, path("hot/downloader.log")));
    add({ sourceFile("brief.txt", "the brief"), QStringLiteral("brief.txt") });

    QString err;
    // The files still arrive; only the log cannot be written.
    EXPECT_EQ(runInProcess(quote41(), &err), downloader::Program::Done);
    EXPECT_EQ(contents(hot() + QStringLiteral("/1001A_brief.txt")), "the brief");
    EXPECT_EQ(contents(victim), "mine\n");
    EXPECT_TRUE(err.contains(QStringLiteral("symbolic link"))) << err.toStdString();
}

TEST_F(Downloader, anEmptyOrRelativeHotFolder_isRefused_andNothingLandsInTheWorkingFolder)
{
    const QString started = QDir::currentPath();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    add({ sourceFile("brief.txt", "the brief"), QStringLiteral("brief.txt") });
    add({ sourceFile("art.pdf", "%PDF-art"), QStringLiteral("art.pdf"), 1, 1 });

    for (const QString &folder : { QString(), QStringLiteral("  "), QStringLiteral("hot/in") }) {
        setHotFolders(folder, edoc());
        QString err;
        EXPECT_EQ(runInProcess(quote41(), &err), downloader::Program::NoWorkstation) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("HotFolder"))) << err.toStdString();
    }
    // A relative folder for print-ready artwork refuses the artwork; the other file arrives.
    setHotFolders(hot(), QStringLiteral("artwork"));
    QString err;
    EXPECT_EQ(runInProcess(quote41(), &err), downloader::Program::SomeFailed);
    EXPECT_TRUE(err.contains(QStringLiteral("not an absolute path"))) << err.toStdString();
    EXPECT_EQ(files(hot()), QStringList { QStringLiteral("1001A_brief.txt") });

    const QStringList littered
        = QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    ASSERT_TRUE(QDir::setCurrent(started));
    EXPECT_TRUE(littered.isEmpty()) << littered.join(u' ').toStdString();
}

TEST(HttpFetch, anHttpsAddress_isNotFollowedToPlainHttp_butToHttps)
{
    QTemporaryDir dir;
    const QString ca = dir.filePath(QStringLiteral("ca.pem"));
    ASSERT_TRUE(testsupport::writeTestCertificate(ca));
    HttpFileServer plain({ { "/logo.png", { 200, "PLAIN", {} } } });
    HttpFileServer secure({ { "/logo.png", { 200, "SECURE", {} } },
                              { "/to-http", { 302, {}, plain.url(QStringLiteral("/logo.png")).toUtf8() } },
                              { "/to-https", { 301, {}, "/logo.png" } } },
        HttpFileServer::Protocol::Https);
    downloader::HttpFetch::Options options;
    options.caFile = ca;
    const downloader::HttpFetch fetch(options);

    QBuffer body;
    body.open(QIODevice::WriteOnly);
    const bizlib::Status refused = fetch.get(secure.url(QStringLiteral("/to-http")), body);
    EXPECT_TRUE(refused.isError());
    EXPECT_TRUE(refused.message().contains(QStringLiteral("unencrypted http"))) << refused.message().toStdString();
    EXPECT_EQ(plain.requests(), 0);
    EXPECT_TRUE(body.data().isEmpty());

    QBuffer followed;
    followed.open(QIODevice::WriteOnly);
    const bizlib::Status ok = fetch.get(secure.url(QStringLiteral("/to-https")), followed);
    EXPECT_TRUE(ok.isOk()) << ok.message().toStdString();
    EXPECT_EQ(followed.data(), "SECURE");

    // A plain http address may still lead on to https.
    HttpFileServer start({ { "/up", { 302, {}, secure.url(QStringLiteral("/logo.png")).toUtf8() } } });
    QBuffer upgraded;
    upgraded.open(QIODevice::WriteOnly);
    EXPECT_TRUE(fetch.get(start.url(QStringLiteral("/up")), upgraded).isOk());
    EXPECT_EQ(upgraded.data(), "SECURE");
}

TEST(HttpFetch, anOptionTheWebLibraryRefuses_failsTheFetchBeforeAnythingIsSent)
{
    HttpFileServer server({ { "/logo.png", { 200, "PNG-BYTES", {} } } });
    downloader::HttpFetch::Options options;
    options.stallSeconds = -1; // libcurl takes no negative time
    QBuffer body;
    body.open(QIODevice::WriteOnly);
    const bizlib::Status st = downloader::HttpFetch(options).get(server.url(QStringLiteral("/logo.png")), body);
    EXPECT_TRUE(st.isError());
    EXPECT_TRUE(st.message().contains(QStringLiteral("CURLOPT_LOW_SPEED_TIME"))) << st.message().toStdString();
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(body.data().isEmpty());
}

TEST(DownloaderCommandLine, helpAndVersionNeedNoWorkstation_badArgumentsAreRefusedWithAMessage)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        const char *text;
    };
    const QStringList good { QStringLiteral("company=7"), QStringLiteral("parentid=5"),
        QStringLiteral("parentref=1001A") };
    const QList<Case> cases {
        { { QStringLiteral("--help") }, downloader::Program::Done, "Usage: downloader company=NN" },
        { { QStringLiteral("--version") }, downloader::Program::Done, "downloader " WEBCONSOLE_VERSION },
        { good + QStringList { QStringLiteral("parenttype=invoice") }, downloader::Program::BadArguments,
            "parenttype must be \"quote\" or \"order\", not \"invoice\"" },
        { { QStringLiteral("company=7"), QStringLiteral("parenttype=quote"), QStringLiteral("parentid=5") },
            downloader::Program::BadArguments, "parentref= is missing" },
        { { QStringLiteral("company=7"), QStringLiteral("parenttype=quote"), QStringLiteral("parentid=x5"),
              QStringLiteral("parentref=1001A") },
            downloader::Program::BadArguments, "parentid must be a record identifier" },
        { { QStringLiteral("company=7"), QStringLiteral("parenttype=quote"), QStringLiteral("parentid=5"),
              QStringLiteral("parentref=../1001A") },
            downloader::Program::BadArguments, "cannot start a file name" },
        { good + QStringList { QStringLiteral("parenttype=Order") }, downloader::Program::NoWorkstation,
            "does not exist" },
    };
    QTemporaryDir dir;
    QProcessEnvironment env;
    env.insert(QStringLiteral("WEBCONSOLE_INI"), dir.filePath(QStringLiteral("none.ini")));
    for (const Case &c : cases) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        EXPECT_EQ(
            downloader::Program::run(QStringList { QStringLiteral("downloader") } + c.args, env, outStream, errStream),
            c.exitCode)
            << c.args.join(u' ').toStdString();
        outStream.flush();
        errStream.flush();
        EXPECT_TRUE((out + err).contains(QString::fromUtf8(c.text))) << (out + err).toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "nothing is written without a workstation";
}

} // namespace
