// Plotting through the print spooler against a CUPS server of the test's own: the raw queue on
// the set-up's port, one job per plot in pages of 41 command lines, the explanations when no
// such queue stands ready, a queue that refuses jobs and a server that stops answering.
#include "commands/commandrunner.h"
#include "shared/plottervalues.h"
#include "shared/mainwindowstate.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/spooler.h"
#include "plot/commandwriter.h"
#include "plot/spooleroutput.h"
#include "plotjobfixture.h"
#include "shared/usermessage.h"
#include "support/cupsserver.h"

#include <chrono>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

// Ends each line with CR LF, the last one too, so an empty string in the list stands for an empty
// line: {"", "IN;"} becomes "\r\nIN;\r\n". The tests compare whole jobs with this text, so a
// missing or extra empty line fails them.
std::string crlfLines(const Lines& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// Each test gets its own CUPS server on top of the plot job fixture. Queues are added by the tests
// themselves, and what reached a port is read back from the server's lpt1 and com1.
class PlotSpooler : public qmtest::PlotJobTest {
  protected:
    void SetUp() override {
        PlotJobTest::SetUp();
        platform::programFolder = dir;
        server = std::make_unique<qmtest::CupsServer>(dir, dir, timeout);
        // The skip leaves SetUp at once and the test body is not run, but TearDown still is, so it
        // has to cope with a server that never started and with the settings below not made.
        if (!server->started()) GTEST_SKIP() << "no CUPS server could start here: " << server->why();
        commands::mainWindowReady = 1;
        // The two texts hold their own numbers, so an expected message shows which text was used.
        startup::languageTexts[265] = "<265>";
        startup::languageTexts[654] = "<654>";
        plot::DISKPLOT = 0;
    }
    void TearDown() override {
        // Spooler output is reset while the server still stands, then the server goes, and the
        // base fixture cleans up last, the reverse of SetUp.
        plot::resetSpoolerOutput();
        server.reset();
        PlotJobTest::TearDown();
    }
    // Queues one button click for a later question. The answers are used in the order they were
    // queued, so they must be in place before the call that asks.
    static void answer(int button) { startup::scriptedUserAnswers.push_back(startup::userClicks(button)); }
    // A server of its own whose calls may take seconds each.
    void startServerWithTimeout(double seconds) {
        plot::resetSpoolerOutput();
        // The old server must be gone before the next is built: a plain assignment would construct
        // the new one in the same folder while the old one still stood.
        server.reset();
        timeout = seconds;
        server = std::make_unique<qmtest::CupsServer>(dir, dir, timeout);
        ASSERT_TRUE(server->started()) << server->why();
    }
    // Opens the output without a whole plot job around it. The path stays empty since DISKPLOT is
    // 0 from SetUp and no file is involved; plottingActive is still 1 afterwards if the opening
    // worked.
    static void openSpooler() {
        plot::plottingActive = 1;
        std::string path;
        plot::openPlotOutput(path);
    }
    static std::vector<std::string> messageTexts() {
        std::vector<std::string> texts;
        for (const auto& m : platform::shownMessages) texts.push_back(m.text);
        return texts;
    }

    // In seconds, and handed over when a server is built, so a change takes effect only with a new
    // server, as startServerWithTimeout does it.
    double timeout = 5;
    std::unique_ptr<qmtest::CupsServer> server;
};

TEST_F(PlotSpooler, APlotArrivesAsOneJobInPagesOf41Lines) {
    server->addQueue("Quillomark", "", "LPT1:", true);
    // Speed and knife pressure each need a value and a command here; together they give the header
    // lines "VS12;" and "FS80;".
    plot::velo = 12;
    plot::speedCommand = "VS";
    plot::knifepres = 80;
    plot::knifePressureCommand = "FS";
    openSpooler();
    ASSERT_EQ(plot::plottingActive, 1);
    EXPECT_EQ(plot::spoolerPrinter.queue(), "Quillomark");
    Lines command;
    // Four lines more than a page holds, so exactly one page break falls inside the plot.
    for (int i = 0; i < 45; ++i) {
        // The expected line carries the semicolon, the written one does not: the writer adds it
        // along with the line end.
        command.push_back("PD" + std::to_string(i) + ",0;");
        plot::writeChannelLine("PD" + std::to_string(i) + ",0");
    }
    // 45 lines less the full page of 41 leaves 4. The header lines are not counted, or the number
    // would be higher.
    EXPECT_EQ(plot::spoolerLineCount, 4);
    plot::finishPlotOutput();
    const auto jobs = server->lpt1.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    Lines expected{"", "IN;", "VS12;", "FS80;", ""};
    expected.insert(expected.end(), command.begin(), command.begin() + 41);
    expected.push_back("");
    expected.insert(expected.end(), command.begin() + 41, command.end());
    // Finishing the plot adds the pen-up move home and three empty lines.
    expected.insert(expected.end(), {"PU0,0;", "", "", ""});
    EXPECT_EQ(jobs[0], crlfLines(expected));
    EXPECT_TRUE(platform::shownMessages.empty());
}

TEST_F(PlotSpooler, ThePlotJobPrintsThePlotFilesLinesOnTheChosenQueue) {
    // The same job is first plotted into a file, whose lines then serve as the pattern for the
    // spooled one.
    plotIntoFile();
    const Lines file = lines();
    // Ends the file plot's state and drops its messages, so that the single message expected below
    // belongs to the spooled plot.
    plot::resetAfterPlot();
    startup::userMessageCalls.clear();
    server->addQueue("Office", "", "LPT1:", true);
    // Both queues are raw and on LPT1. Only this one has the plotter's name, and only in its
    // description, so the choice cannot rest on the port or on the queue's name.
    server->addQueue("plotter", "My Quillomark cutter", "LPT1:", true);
    plot::DISKPLOT = 0;
    plot::preparePlot("");
    EXPECT_EQ(plot::spoolerPrinter.queue(), "plotter"); // stays chosen after the plot
    const auto jobs = server->lpt1.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_EQ(file.front(), "IN;");
    // The file's first line is already in the spooled header and its last line has to stay last,
    // so both are taken off before the spooler's three extra lines are put in.
    Lines command(file.begin() + 1, file.end() - 1);
    command.insert(command.end(), {"PU7999,0;", "PD8001,0;", ";", file.back()});
    // A page (an empty line) after every 41 command lines.
    Lines expected{"", "IN;", ""};
    for (size_t i = 0; i < command.size(); ++i) {
        expected.push_back(command[i]);
        // The index starts at 0, so the empty line follows index 40, then 81, which are the 41st
        // and 82nd command lines.
        if (i % 41 == 40) expected.push_back("");
    }
    expected.insert(expected.end(), {"", "", ""});
    EXPECT_EQ(jobs[0], crlfLines(expected));
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text.rfind("<486>", 0), 0u);
}

TEST_F(PlotSpooler, OnlyANamedRawQueueOnTheSetUpsPortIsChosenAndTheRestIsExplained) {
    struct Queue {
        const char* name;
        const char* description;
        const char* port;
        bool raw;
    };
    using Texts = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<Queue> queues;
        // Becomes mainWindowReady. With 0 the check finds no queue and shows no message either, as
        // the start-up case expects.
        int16_t ready;
        // One answer for each message box, in the order shown. The case with an empty list and a
        // missing queue ends as it would after No, without the steps text.
        std::vector<int> answers;
        // The result expected in the check's output argument: 1 when a queue was chosen, 0 when
        // not.
        int16_t found;
        const char* chosen;
        Texts (*texts)(); // what is shown, once the case's port table stands
        Texts titles;
    };
    static const std::string missingTitle = " MISSING plotterdriver ";
    static const std::string wrongTitle = "Wrong configuration Plotterdriver";
    // The help text comes first and is answered with OK, then the question; only Yes brings the
    // third message with the steps. The two flags given to wrongQueueText follow the queue at
    // fault: false, true for a raw queue on COM1, and true, false for one on LPT1 that is not raw.
    const Case cases[] = {
        {"named in its description, in small letters", {{"cutter", "my quillomark cutter", "LPT1:", true}}, 1, {}, 1,
         "cutter", [] { return Texts{}; }, {}},
        {"no queue of that name, No", {{"Office", "", "LPT1:", true}}, 1, {}, 0, "",
         [] { return Texts{plot::spoolerHelpText("LPT1:"), plot::missingQueueText("LPT1:")}; },
         {missingTitle, missingTitle}},
        {"no queue of that name, Yes", {{"Office", "", "LPT1:", true}}, 1, {platform::answerOk, platform::answerYes}, 0,
         "",
         [] {
             return Texts{plot::spoolerHelpText("LPT1:"), plot::missingQueueText("LPT1:"),
                          plot::missingQueueStepsText("LPT1:")};
         },
         {missingTitle, missingTitle, missingTitle}},
        {"on another port, Yes", {{"Quillomark", "", "COM1:", true}}, 1, {platform::answerOk, platform::answerYes}, 0,
         "",
         [] {
             return Texts{plot::spoolerHelpText("LPT1:"), plot::wrongQueueText("LPT1:", false, true),
                          plot::wrongQueueStepsText("LPT1:", "Quillomark", false, true)};
         },
         {missingTitle, wrongTitle, " Wrong configuration plotterdriver "}},
        {"with a driver, No", {{"Quillomark", "", "LPT1:", false}}, 1, {platform::answerOk, platform::answerNo}, 0, "",
         [] { return Texts{plot::spoolerHelpText("LPT1:"), plot::wrongQueueText("LPT1:", true, false)}; },
         {missingTitle, wrongTitle}},
        // The name alone chooses nothing, and a raw queue elsewhere does not make another raw.
        {"raw on COM1, not raw on LPT1",
         {{"Quillomark1", "", "COM1:", true}, {"Quillomark2", "", "LPT1:", false}}, 1,
         {platform::answerOk, platform::answerNo}, 0, "",
         [] { return Texts{plot::spoolerHelpText("LPT1:"), plot::wrongQueueText("LPT1:", true, false)}; },
         {missingTitle, wrongTitle}},
        {"during start-up", {{"Office", "", "LPT1:", true}}, 0, {}, 0, "", [] { return Texts{}; }, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A server of its own for each case, so only the case's queues stand there.
        server.reset();
        // The counter gives each server a subfolder of its own, "/1", "/2" and so on, so no case
        // starts on the files of the one before.
        server = std::make_unique<qmtest::CupsServer>(dir + "/" + std::to_string(++n), dir, timeout);
        ASSERT_TRUE(server->started()) << server->why();
        for (const Queue& q : c.queues) server->addQueue(q.name, q.description, q.port, q.raw);
        // SetUp runs once for the whole table, so the spooler's state and the messages have to be
        // put back before each case.
        plot::resetSpoolerOutput();
        platform::shownMessages.clear();
        platform::scriptedAnswers.assign(c.answers.begin(), c.answers.end());
        commands::mainWindowReady = c.ready;
        // Neither of the two expected results, so a check that never sets its argument fails.
        int16_t found = -1;
        plot::checkSpoolerDriver(found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(plot::spoolerPrinter.queue(), c.chosen);
        const Texts texts = c.texts();
        EXPECT_EQ(messageTexts(), texts);
        // Bounded by both lists: a wrong number of messages was reported above and must not lead
        // to reading past the end here.
        for (size_t i = 0; i < c.titles.size() && i < platform::shownMessages.size(); ++i)
            EXPECT_EQ(platform::shownMessages[i].title, c.titles[i]);
        if (texts.size() >= 2 && texts[1] == plot::missingQueueText("LPT1:")) {
            EXPECT_EQ(platform::shownMessages[1].buttons, platform::buttonsYesNo);
            EXPECT_EQ(platform::shownMessages[1].defaultAnswer, platform::answerNo);
        }
    }
}

TEST_F(PlotSpooler, WithoutAUsableQueueThePlotStopsAndNothingIsPrinted) {
    // Each queue meets one half of the condition, the first being raw and the second being on the
    // right port, and neither may be used.
    server->addQueue("Quillomark1", "", "COM1:", true);
    server->addQueue("Quillomark2", "", "LPT1:", false);
    plot::preparePlot("");
    EXPECT_EQ(plot::spoolerPrinter.queue(), "");
    ASSERT_FALSE(startup::userMessageCalls.empty());
    EXPECT_EQ(startup::userMessageCalls.back().text, "<474>\r\n");
    // Waits for a job that must not come; the empty result is what counts.
    EXPECT_TRUE(server->lpt1.waitForJobs(1, 1).empty());
    EXPECT_TRUE(server->com1.jobs().empty());
}

TEST_F(PlotSpooler, APausePageStartsANewPageAsksAndSendsNothing) {
    server->addQueue("Quillomark", "", "LPT1:", true);
    plot::pageCommand = "PAUSE";
    openSpooler();
    plot::writePlotterCommand("PD", 5, 5);
    // The click must be queued before the page command, which asks its question inside the call.
    answer(1);
    plot::writePlotterCommand("PAGE", 0, 0);
    EXPECT_EQ(plot::plottingActive, 1);
    // The line written before the pause had made the count 1; the new page starts it again from 0.
    EXPECT_EQ(plot::spoolerLineCount, 0);
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "<654>");
    plot::writePlotterCommand("PU", 0, 0);
    plot::finishPlotOutput();
    const auto jobs = server->lpt1.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    // The pause leaves only an empty line in the job, with no command of its own. Of the two
    // pen-up lines, the test wrote the first and finishing the plot added the second.
    EXPECT_EQ(jobs[0], crlfLines({"", "IN;", "", "PD5,5;", "", "PU0,0;", "PU0,0;", "", "", ""}));
}

TEST_F(PlotSpooler, TheRunToTheEndAndBackIsOneJobEndedAfterAnEmptyPage) {
    server->addQueue("Quillomark", "", "LPT1:", true);
    plot::panelSizeX = 40000;
    layDrawing(255, 150);
    plot::runToEndAndBack();
    Lines expected{"", "IN;", ""};
    // The y value flips between 800 and 0 at each step of 400: PU0,800; then PU400,0; and so on,
    // 26 lines up to PU10000,0;.
    for (int x = 0, y = 800; x <= 10000; x += 400, y = 800 - y)
        expected.push_back("PU" + std::to_string(x) + "," + std::to_string(y) + ";");
    // With these two there are 28 command lines, fewer than a page of 41, so no page break falls
    // between them. One empty line ends this job, where finishPlotOutput leaves three.
    expected.insert(expected.end(), {"PU10200,800;", "PU0,0;", ""});
    const auto jobs = server->lpt1.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0], crlfLines(expected));
    EXPECT_FALSE(plot::spoolerPrinter.jobStarted());
}

TEST_F(PlotSpooler, AQueueThatRefusesJobsAsksAndStoppingPrintsNothing) {
    server->addQueue("Quillomark", "", "LPT1:", true);
    server->rejectJobs("Quillomark");
    answer(1); // try again: still refused
    answer(2); // stop
    plot::preparePlot("");
    // The refusal is reported once for each answer, and the stop then brings the job's own closing
    // message.
    ASSERT_EQ(startup::userMessageCalls.size(), 3u);
    for (int i : {0, 1})
        EXPECT_EQ(startup::userMessageCalls[static_cast<size_t>(i)].text, "error 482  Printer error ? disk /<265>\r\n<266>");
    EXPECT_EQ(startup::userMessageCalls[2].text, "<474>\r\n");
    EXPECT_TRUE(server->lpt1.waitForJobs(1, 1).empty());
}

// A server that stops answering while the lines go out: once they no longer fit in what the
// connection holds, the writer asks within the time-out; stopping throws the job away, and
// once the server answers again the next plot prints alone.
TEST_F(PlotSpooler, AServerThatStopsAnsweringWhileLinesGoOutBringsTheWritersQuestion) {
    startServerWithTimeout(1);
    server->addQueue("Quillomark", "", "LPT1:", true);
    openSpooler();
    // One line goes out while the server still answers, so that the stop falls in the middle of a
    // plot.
    plot::writePlotterCommand("PD", 1, 1);
    server->pause();
    answer(2);
    const auto start = std::chrono::steady_clock::now();
    // Stopping sets plottingActive to 0 and ends the loop; the upper limit ends it if the question
    // never comes.
    for (int i = 0; i < 20000 && plot::plottingActive == 1; ++i) plot::writePlotterCommand("SPACE128", 0, 0);
    EXPECT_EQ(plot::plottingActive, 0);
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_NE(startup::userMessageCalls[0].text.find("<265>\r\n<266>"), std::string::npos);
    EXPECT_EQ(startup::userMessageCalls[0].text.rfind(" 68  Device unavailable<265>", 0), 0u);
    plot::abortPlotOutput();
    // Far above the one-second time-out, so a slow machine passes but a call that hangs does not.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30);
    server->resume();

    startup::userMessageCalls.clear();
    openSpooler();
    plot::writeChannelLine("PD2,2");
    plot::finishPlotOutput();
    const auto jobs = server->lpt1.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    // Neither the first plot's PD1,1; nor its filler lines may appear here.
    EXPECT_EQ(jobs[0], crlfLines({"", "IN;", "", "PD2,2;", "PU0,0;", "", "", ""}));
}

// A job that broke off while the server did not answer is never printed: not once the server
// answers again, nor once the printer that made it is gone. The next job prints alone.
TEST_F(PlotSpooler, AJobThatBrokeOffIsNeverPrintedWhenTheServerAnswersAgain) {
    startServerWithTimeout(1);
    server->addQueue("Quillomark", "", "LPT1:", true);
    auto printer = std::make_unique<platform::SpoolerPrinter>();
    printer->setQueue("Quillomark");
    printer->print("PD1,1;\r\n");
    server->pause();
    bool broke = false;
    // Each round adds 131 bytes, so up to about 2.6 million are offered before the loop gives up,
    // meant to be more than the connection can hold.
    for (int i = 0; i < 20000 && !broke; ++i) {
        try {
            printer->print(std::string(128, ' ') + ";\r\n");
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), platform::errDeviceUnavailable);
            broke = true;
        }
    }
    ASSERT_TRUE(broke);
    // Called while the server is still silent: an error escaping from here would fail the test.
    printer->cancel();
    server->resume();
    EXPECT_EQ(server->lpt1.waitForJobs(1, 4), Lines{});

    // A second cancel, now with the server answering, and then the printer's end: neither may let
    // the broken job through.
    printer->cancel();
    printer.reset();
    platform::SpoolerPrinter next;
    next.setQueue("Quillomark");
    next.print("PD2,2;\r\n");
    next.endDocument();
    // Asks for two jobs though one is expected, so the wait goes on after the first and a late
    // arrival of the broken job would show. Used directly, the printer adds no header or closing
    // lines.
    EXPECT_EQ(server->lpt1.waitForJobs(2, 4), Lines{"PD2,2;\r\n"});
}

// A server that stops answering before the end of the document: the plot job reports the
// failure and ends with the stopped message; nothing hangs.
TEST_F(PlotSpooler, AServerThatStopsAnsweringBeforeTheEndStopsThePlot) {
    startServerWithTimeout(1);
    server->addQueue("Quillomark", "", "LPT1:", true);
    plot::pageCommand = "PAUSE"; // the plot waits after its panel: the server stops meanwhile
    auto pause = startup::userClicks(1);
    // Runs while the question stands, so the server falls silent after the panel's lines and
    // before the document is ended.
    pause.meanwhile = [&] { server->pause(); };
    startup::scriptedUserAnswers.push_back(pause);
    const auto start = std::chrono::steady_clock::now();
    plot::preparePlot("");
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30);
    // In order: the pause question, the failure to finish, and the stopped message.
    ASSERT_EQ(startup::userMessageCalls.size(), 3u) << startup::userMessageCalls.back().text;
    EXPECT_EQ(startup::userMessageCalls[0].text, "<654>");
    EXPECT_EQ(startup::userMessageCalls[1].text.rfind("error 68  Device unavailable", 0), 0u);
    EXPECT_EQ(startup::userMessageCalls[2].text, "<474>\r\n");
    // The server answers again before TearDown resets the output and shuts it down.
    server->resume();
}

} // namespace
