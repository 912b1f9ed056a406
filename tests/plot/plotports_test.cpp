// The plotter's ports: the serial port set up from the device text and acknowledged line by
// line by a plotter on a real pseudo-terminal, the parallel port as a device of the port table,
// the open's failure question, and the run to the end of the work area and back.
#include "shared/inputstate.h"
#include "shared/plottervalues.h"
#include "shared/messages.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "plot/commandwriter.h"
#include "plotjobfixture.h"
#include "serialpeer.h"
#include "shared/usermessage.h"
#include "support/timelimit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

Lines splitLines(const std::string& bytes) {
    Lines lines;
    size_t from = 0;
    for (size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(bytes.substr(from, at - from));
    return lines;
}

class PlotPorts : public qmtest::PlotJobTest {
  protected:
    void SetUp() override {
        PlotJobTest::SetUp();
        platform::programFolder = dir;
        plot::comReplyLimitSeconds = 5; // nothing here should come near it
    }
    // Opens the serial plot output to "COM1:" as a plot does.
    static void openSerial(const std::string& device = "COM1:9600,N,8,1") {
        plot::DISKPLOT = 26;
        plot::THISPLOTDEVICE = plot::plotterPort = device;
        plot::plottingActive = 1;
        std::string path;
        plot::openPlotOutput(path);
    }
    static void answer(int button) { startup::scriptedUserAnswers.push_back(startup::userClicks(button)); }
};

TEST_F(PlotPorts, TheSerialSetUpComesFromTheDeviceTextAndReachesTheTerminal) {
    qmtest::SerialPeer peer(dir);
    struct Case {
        const char* device;
        int16_t port;
        const char* settings;
        int16_t handshaking;
        speed_t speed;
        tcflag_t parity, flow;
        tcflag_t softFlow;
    };
    const Case cases[] = {
        {"COM1:9600,N,8,1,XonXoff", 1, "9600,N,8,1", 1, B9600, 0, 0, IXON | IXOFF},
        {"COM2:19200,N,8,1,Hardw+Xon", 2, "19200,N,8,1", 3, B19200, 0, CRTSCTS, IXON | IXOFF},
        {"COM1:9600,E,8,1", 1, "9600,E,8,1", 0, B9600, PARENB, 0, 0},
        {"COM1:4800,O,8,1,Hardware", 1, "4800,O,8,1", 2, B4800, PARENB | PARODD, CRTSCTS, 0},
        // A handshake text other than the four leaves the mode as it was (2 from the case above).
        {"COM1:2400,N,7,2,xonxoff", 1, "2400,N,7,2", 2, B2400, 0, CRTSCTS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        plot::openSerialPort(c.device);
        EXPECT_EQ(plot::plotSerialPort.commPort, c.port);
        EXPECT_EQ(plot::plotSerialPort.settings, c.settings);
        EXPECT_EQ(plot::plotSerialPort.handshaking, c.handshaking);
        termios t{};
        ASSERT_EQ(::tcgetattr(peer.slave(), &t), 0);
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        // A pseudo-terminal keeps the odd-parity bit but always clears PARENB.
        EXPECT_EQ(t.c_cflag & PARODD, c.parity & PARODD);
        EXPECT_EQ(t.c_cflag & CRTSCTS, c.flow);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), c.softFlow);
    }
    plot::closePlotOutput();
    EXPECT_FALSE(plot::plotSerialPort.isOpen());
}

TEST_F(PlotPorts, EveryLineWaitsForTheAcknowledgementOfThePreviousOne) {
    qmtest::SerialPeer peer(dir);
    plot::velo = 12;
    plot::speedCommand = "VS";
    plot::knifepres = 80;
    plot::knifePressureCommand = "FS";
    openSerial();
    EXPECT_EQ(plot::outputDeviceName, "COM1:");
    for (int i = 0; i < 20; ++i)
        plot::writeChannelLine("PD" + std::to_string(i) + ",0");
    EXPECT_EQ(plot::comReply, "");
    plot::finishPlotOutput();
    EXPECT_FALSE(plot::plotSerialPort.isOpen());
    const Lines sent = splitLines(peer.received());
    ASSERT_EQ(sent.size(), 24u);
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 4), (Lines{"IN;", "VS12;", "FS80;", "PD0,0;"}));
    EXPECT_EQ(sent.back(), "PU0,0;");
    EXPECT_FALSE(peer.lineBeforeAnswer());
    EXPECT_TRUE(platform::shownMessages.empty());
}

TEST_F(PlotPorts, ASilentPlotterBringsTheBusyBoxAndTheAnswerDecides) {
    // The wait runs on the monotonic clock: a wall clock just before midnight changes nothing.
    platform::fixClock({2026, 12, 14, 23, 59, 59, 0.9});
    // Long enough for the peer's "busy" to arrive on a loaded machine; a shortened wait still
    // stays within the idle pumps.
    plot::comReplyLimitSeconds = 1.0;
    platform::idlePumpLimit = 2000;
    struct Case {
        std::vector<int> answers;
        int16_t plottingAfter;
    };
    const Case cases[] = {
        {{platform::answerIgnore}, 1},
        {{platform::answerRetry, platform::answerRetry, platform::answerIgnore}, 1},
        {{platform::answerAbort}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size());
        qmtest::SerialPeer peer(dir, "busy");
        plot::DISKPLOT = 26;
        plot::THISPLOTDEVICE = "COM1:9600,N,8,1";
        plot::openSerialPort(plot::THISPLOTDEVICE);
        plot::plottingActive = 1;
        platform::shownMessages.clear();
        platform::scriptedAnswers.assign(c.answers.begin(), c.answers.end());
        plot::writeComPort("PU0,0;\r\n");
        ASSERT_EQ(platform::shownMessages.size(), c.answers.size());
        EXPECT_EQ(platform::shownMessages[0].text, " ERROR, more tan 300 sec no responce\r\nplotter port is busy??");
        EXPECT_EQ(platform::shownMessages[0].buttons, platform::buttonsAbortRetryIgnore);
        EXPECT_EQ(plot::plottingActive, c.plottingAfter);
        EXPECT_EQ(plot::comReply.substr(0, 4), "busy"); // what came is kept
        plot::closePlotOutput();
    }
}

TEST_F(PlotPorts, APlotterThatHangsUpMidPlotBringsTheWritersQuestionAtOnce) {
    qmtest::SerialPeer peer(dir, "OK!", 3);
    openSerial();
    answer(2); // stop
    for (int i = 0; i < 10 && plot::plottingActive == 1; ++i)
        plot::writePlotterCommand("PD", i, 0);
    EXPECT_EQ(plot::plottingActive, 0);
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].caption, "plotting");
    plot::abortPlotOutput();
    EXPECT_FALSE(plot::plotSerialPort.isOpen());
}

TEST_F(PlotPorts, ASerialPlotArrivesAsThePlotFileWithPanelEndMarksAndPages) {
    plotIntoFile();
    const Lines file = lines();
    ASSERT_GT(file.size(), 3u);
    for (const char* name : {"Plain", "Tarnel 60"}) {
        SCOPED_TRACE(name);
        plot::resetAfterPlot();
        startup::userMessageCalls.clear();
        qmtest::SerialPeer peer(dir);
        plot::plotterName = name;
        plot::DISKPLOT = 26;
        plot::THISPLOTDEVICE = plot::plotterPort = "COM1:9600,N,8,1";
        plot::preparePlot("");
        Lines expected(file.begin(), file.end() - 1);
        if (std::string(name) == "Plain") {
            expected.push_back("PU7999,0;");
            expected.push_back("PD8001,0;");
        }
        expected.push_back(";"); // "PAGE" in this plotter's dialect is an empty command
        expected.push_back(file.back());
        EXPECT_EQ(splitLines(peer.received()), expected);
        EXPECT_FALSE(plot::plotSerialPort.isOpen());
        EXPECT_FALSE(peer.lineBeforeAnswer());
    }
}

TEST_F(PlotPorts, TheParallelPortWritesToTheTablesDevice) {
    qmtest::SerialPeer peer(dir); // writes the table: "LPT1:" is the FIFO lpt1
    ASSERT_EQ(::mkfifo((dir + "/lpt1").c_str(), 0600), 0);
    std::string arrived;
    std::thread reader([&] {
        std::ifstream in(dir + "/lpt1", std::ios::binary);
        arrived.assign(std::istreambuf_iterator<char>(in), {});
    });
    plot::DISKPLOT = 25;
    plot::plotterPort = "LPT1:";
    plot::plottingActive = 1;
    std::string path;
    plot::openPlotOutput(path);
    EXPECT_EQ(plot::outputDeviceName, "LPT1:");
    plot::writeChannelLine("PD1,2");
    plot::finishPlotOutput();
    reader.join();
    EXPECT_EQ(arrived, "IN;\r\nPD1,2;\r\nPU0,0;\r\n");
}

TEST_F(PlotPorts, AnOpenThatFailsAsksAndTriesAgainAsOftenAsTheUserAsks) {
    qmtest::SerialPeer peer(dir); // "LPT1:" names a device that does not exist
    startup::languageTexts[175] = "<175>";
    struct Case {
        int16_t mode;
        const char* port;
        const char* question;
        bool beep;
    };
    const Case cases[] = {
        {25, "LPT1:", "LPT1:  <175>", true},
        // Any text but a port of the table is refused, never opened as a path.
        {25, "out.plt", "  <175>", true},
        {25, "LPT9:", "LPT9:  <175>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        startup::userMessageCalls.clear();
        const int beeps = platform::beepCount;
        answer(1);
        answer(1);
        answer(2);
        plot::DISKPLOT = c.mode;
        plot::plotterPort = c.port;
        plot::plottingActive = 1;
        std::string path;
        plot::openPlotOutput(path);
        EXPECT_EQ(plot::plottingActive, 0);
        ASSERT_EQ(startup::userMessageCalls.size(), 3u);
        EXPECT_EQ(startup::userMessageCalls[0].text.substr(0, std::string(c.question).size()), c.question);
        EXPECT_EQ(platform::beepCount - beeps, c.beep ? 3 : 0);
        EXPECT_FALSE(std::filesystem::exists(dir + "/out.plt"));
        EXPECT_FALSE(std::filesystem::exists(dir + "/lpt1"));
    }

    // A serial port another program holds.
    platform::SerialPort other;
    other.open();
    startup::userMessageCalls.clear();
    answer(2);
    openSerial();
    EXPECT_EQ(plot::plottingActive, 0);
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text.rfind("error 8010  The port is held by another program COM port problem ?\r\n", 0), 0u);
    EXPECT_EQ(peer.received(), "");
}

// A plot stopped at a port (the user stops it at the open's failure question) says that the
// plot stopped and nothing more went to the plotter: nothing went to a file.
TEST_F(PlotPorts, APlotStoppedAtAPortSaysSoAndNotThatAFileStopped) {
    qmtest::SerialPeer peer(dir); // "LPT1:" names a device that does not exist; COM9 is not a port
    startup::languageTexts[867] = "<867>";
    struct Case {
        int16_t mode;
        const char* port;
    };
    for (const Case& c : {Case{25, "LPT1:"}, Case{26, "COM9:9600,N,8,1"}}) {
        SCOPED_TRACE(c.port);
        startup::userMessageCalls.clear();
        commands::commandTexts.clear();
        answer(2); // stop
        plot::DISKPLOT = c.mode;
        plot::THISPLOTDEVICE = plot::plotterPort = c.port;
        plot::runPlotJob("");
        ASSERT_EQ(startup::userMessageCalls.size(), 2u);
        EXPECT_EQ(startup::userMessageCalls[1].text, "<867>\r\n");
        EXPECT_EQ(std::count(commands::commandTexts.begin(), commands::commandTexts.end(), "<867>"), 1);
        EXPECT_FALSE(std::filesystem::exists(dir + "/out.plt"));
    }
}

// A cutter's device the user may not open (a real pseudo-terminal, and a file standing for the
// parallel port), opened in a copy of the test process that runs as "nobody": the question names
// the device and the group that owns it, and tells how to join it; a device its group may not
// write only its owner may open. Root is never refused, so the test needs root to become another
// user.
TEST_F(PlotPorts, ADeviceTheUserMayNotOpenIsNamedWithTheGroupToJoin) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to open the devices as another user";
    const group* found = ::getgrnam("dialout");
    if (found == nullptr) GTEST_SKIP() << "no dialout group";
    const gid_t dialout = found->gr_gid;
    found = ::getgrnam("lp");
    if (found == nullptr) GTEST_SKIP() << "no lp group";
    const gid_t lp = found->gr_gid;
    // COM1: is a pseudo-terminal with nobody on its other end (no thread runs while the copy of
    // the process is made), LPT1: the file lpt1.
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const std::string terminal = ::ttyname(slave);
    const std::string lpt1 = dir + "/lpt1";
    platform::writeFileAtomically(dir + "/ports.ini", "COM1:=" + terminal + "\r\nLPT1:=" + lpt1 + "\r\n");
    writeFile("lpt1", "");
    ::chmod(dir.c_str(), 0755);
    ::chmod((dir + "/ports.ini").c_str(), 0644);
    const std::string advice = "\r\nAs root, run: adduser nobody ";
    const std::string loginAgain = "\r\nthen log out and in again.\r\n<266>";
    struct Case {
        int16_t mode;
        const char* port;
        std::string device;
        gid_t group;
        mode_t access;
        std::string question;
    };
    const Case cases[] = {
        {26, "COM1:9600,N,8,1", terminal, dialout, 0660,
         "You may not open the cutter's port " + terminal +
             ".\r\nIt belongs to the group dialout: your user must be a member of that group." + advice + "dialout" +
             loginAgain},
        {25, "LPT1:", lpt1, lp, 0660,
         "You may not open the cutter's port " + lpt1 +
             ".\r\nIt belongs to the group lp: your user must be a member of that group." + advice + "lp" + loginAgain},
        {25, "LPT1:", lpt1, lp, 0600,
         "You may not open the cutter's port " + lpt1 + ".\r\nOnly its owner (root) may open it.\r\n<266>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device + " " + std::to_string(c.access));
        ASSERT_EQ(::chown(c.device.c_str(), 0, c.group), 0);
        ASSERT_EQ(::chmod(c.device.c_str(), c.access), 0);
        const qmtest::TimedResult r = qmtest::runWithTimeLimit(20, [&](std::string& report) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return 2;
            answer(2); // stop
            plot::DISKPLOT = c.mode;
            plot::THISPLOTDEVICE = plot::plotterPort = c.port;
            plot::plottingActive = 1;
            std::string path;
            plot::openPlotOutput(path);
            if (startup::userMessageCalls.size() != 1) return 3;
            report = startup::userMessageCalls[0].text;
            return plot::plottingActive == 0 && !plot::plotSerialPort.isOpen() ? 0 : 4;
        });
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.report;
        EXPECT_EQ(r.report, c.question);
    }
    ::close(master);
    ::close(slave);
}

TEST_F(PlotPorts, TheRunToTheEndAndBackZigzagsWithTheKnifeUp) {
    plot::panelSizeX = 40000;
    layDrawing(255, 150);
    {
        qmtest::SerialPeer peer(dir);
        plot::DISKPLOT = 26;
        plot::THISPLOTDEVICE = plot::plotterPort = "COM1:9600,N,8,1";
        plot::runToEndAndBack();
        Lines expected{"IN;"};
        for (int x = 0, y = 800; x <= 10000; x += 400, y = 800 - y)
            expected.push_back("PU" + std::to_string(x) + "," + std::to_string(y) + ";");
        expected.push_back("PU10200,800;");
        expected.push_back("PU0,0;");
        EXPECT_EQ(splitLines(peer.received()), expected);
        EXPECT_FALSE(plot::plotSerialPort.isOpen());
        EXPECT_EQ(plot::plottingActive, 0);
    }
    {
        // Longer than the plotter: 5 steps short of its length.
        qmtest::SerialPeer peer(dir);
        plot::panelSizeX = 2000;
        plot::runToEndAndBack();
        const Lines sent = splitLines(peer.received());
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(sent[sent.size() - 2].substr(0, 7), "PU1995,");
    }
    {
        // Esc answered with stop: nothing more, and the port is closed.
        qmtest::SerialPeer peer(dir);
        plot::panelSizeX = 40000;
        asInsideACommand();
        platform::inputScript.push_back({platform::typedKey(27)});
        answer(2);
        plot::runToEndAndBack();
        const Lines sent = splitLines(peer.received());
        EXPECT_LT(sent.size(), 10u);
        ASSERT_FALSE(sent.empty());
        EXPECT_NE(sent.back(), "PU0,0;");
        EXPECT_FALSE(plot::plotSerialPort.isOpen());
    }
    // A plot file as output: nothing is sent and the label is emptied.
    plot::DISKPLOT = 1;
    commands::showMessage(0, "something");
    plot::runToEndAndBack();
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.plt"));
    EXPECT_EQ(commands::commandTexts.back(), "");
}

} // namespace
