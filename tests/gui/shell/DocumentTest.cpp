// The document through the program's commands: New, Open, Save and Save As with their
// dialogs, never emptying a file that holds data without the user's word, the recent-file
// list in the File menu across restarts, a settings store holding garbage, and the About box.
#include "app/CMainFrame.h"
#include "app/CRaftmereApp.h"
#include "app/CRaftmereView.h"
#include "platform/Document.h"
#include "platform/StandardIds.h"
#include "tests/gui/view/ViewTestSupport.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

// Answers each file dialog once with path (records its filters), and a following replace
// question with the given button.
struct FileDialogAnswer {
    // Each modal window reaches this callback. Message boxes are answered every time, but each
    // file dialog only once.
    FileDialogAnswer(const QString& path, QMessageBox::StandardButton replace = QMessageBox::No)
        : closer([this, path, replace](QWidget* modal) {
              if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                  // Records the question so that tests can count the questions and check what they
                  // say.
                  questions << box->text();
                  box->button(replace)->click();
                  return false;
              }
              auto* dialog = qobject_cast<QFileDialog*>(modal);
              // The property marks a dialog as answered. A file dialog still open after a replace
              // question is then left to other handlers instead of being filled in again.
              if (!dialog || dialog->property("answered").toBool()) return false;
              dialog->setProperty("answered", true);
              // Tests use this count to prove that a dialog did or did not appear.
              ++dialogs;
              filters = dialog->nameFilters();
              // Typed into the name box, as the user does: QFileDialog::selectFile leaves the box
              // as it is once the box has the focus, which it gets only when the dialog is active.
              auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
              if (!name) return false;
              name->setText(path);
              // Queued, so the dialog accepts from its own event loop after this callback has
              // returned.
              QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
              return false;
          }) {}
    int dialogs = 0;
    QStringList filters;
    QStringList questions;
    WhenModalIsUp closer;
};

// The File menu's entries for the recent files, as the user would see them.
QStringList RecentEntries(CMainFrame* frame) {
    QStringList shown;
    for (QMenu* menu : frame->GetMenuBar()->findChildren<QMenu*>()) {
        // Menus that fill in their recent entries only when about to show get the signal here, as
        // they would when the user opens them.
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            const int id = CommandRouter::CommandId(action);
            // Keeps only the four recent-file commands and skips entries that are hidden.
            if (id < ID_FILE_MRU_FILE1 || id > ID_FILE_MRU_FILE4 || !action->isVisible()) continue;
            // A disabled entry is shown with "(grayed) " in front, as the placeholder shown when
            // the list is empty.
            shown << (action->isEnabled() ? QString() : QStringLiteral("(grayed) ")) + action->text();
        }
    }
    return shown;
}

}  // namespace

class DocumentTest : public QObject {
    Q_OBJECT

private slots:
    // Each test starts a new program under test, and cleanup tears it down, so no document or
    // setting carries from one test to the next.
    void init();
    void cleanup() { m_Program.reset(); }

    void newGivesUntitledDocument();
    void openOffersAllFilesAndReadsNothing();
    void saveOfNewDocumentAsksNameAndWritesEmptyFile();
    void saveNeverEmptiesDataUnasked_data();
    void saveNeverEmptiesDataUnasked();
    void saveAsOverFileWithDataAsksInDialog();
    void recentFilesShowFourMostRecentAcrossRestart();
    void recentEntryThatVanishedIsDropped();
    void garbageInSettingsFallsBack();
    void printerSetupShowsPageSetup();
    void aboutBoxEndsWithOkEscapeOrCloseBox_data();
    void aboutBoxEndsWithOkEscapeOrCloseBox();

private:
    QString Title() const { return m_Program->Frame()->windowTitle(); }
    // Returns whether the router carried out the command.
    bool Run(int id) { return m_Program->Frame()->Router().Execute(id); }

    std::unique_ptr<ProgramUnderTest> m_Program;
};

void DocumentTest::init() {
    m_Program = std::make_unique<ProgramUnderTest>();
    QVERIFY(m_Program->Ok());
}

void DocumentTest::newGivesUntitledDocument() {
    // The file opened first gives the title a name, so the change made by New can be seen. The
    // file must still hold "x" afterwards.
    const QString path = m_Program->WorkPath("a");
    QVERIFY(WriteAll(path, "x"));
    QVERIFY(theApp.OpenDocumentFile(path));
    QCOMPARE(Title(), QStringLiteral("a - Raftmere"));
    QVERIFY(Run(ID_FILE_NEW));
    QCOMPARE(Title(), QStringLiteral("無題 - Raftmere"));
    QCOMPARE(m_Program->Frame()->GetActiveDocument()->GetPathName(), QString());
    QCOMPARE(ReadAll(path), QByteArray("x"));
}

// The file holds data, but opening it must neither change it nor mark the document modified.
void DocumentTest::openOffersAllFilesAndReadsNothing() {
    const QString path = m_Program->WorkPath("Simulation Data.txt");
    QVERIFY(WriteAll(path, "data"));
    FileDialogAnswer answer(path);
    QVERIFY(Run(ID_FILE_OPEN));
    QCOMPARE(answer.dialogs, 1);
    // The dialog must offer exactly one filter, for every file.
    QCOMPARE(answer.filters, QStringList({"すべてのファイル (*)"}));
    QCOMPARE(Title(), QStringLiteral("Simulation Data.txt - Raftmere"));
    QCOMPARE(ReadAll(path), QByteArray("data"));
    QVERIFY(!m_Program->Frame()->GetActiveDocument()->IsModified());
}

// A new document has no path, so Save shows one dialog. It must write an empty file under exactly
// the typed name, with no ".txt" added.
void DocumentTest::saveOfNewDocumentAsksNameAndWritesEmptyFile() {
    const QString path = m_Program->WorkPath("result");
    {
        FileDialogAnswer answer(path);
        QVERIFY(Run(ID_FILE_SAVE));
        QCOMPARE(answer.dialogs, 1);
    }
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
    QVERIFY(!QFileInfo::exists(path + ".txt"));
    QCOMPARE(Title(), QStringLiteral("result - Raftmere"));

    // Saved again without a dialog (one would be answered and counted).
    FileDialogAnswer none(m_Program->WorkPath("other"));
    QVERIFY(Run(ID_FILE_SAVE));
    QCOMPARE(none.dialogs, 0);
    QCOMPARE(QFileInfo(path).size(), 0);
    QVERIFY(!QFileInfo::exists(m_Program->WorkPath("other")));
}

// The user's answer to the replace question, and what the file must hold after each answer.
void DocumentTest::saveNeverEmptiesDataUnasked_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("afterwards");
    QTest::newRow("no keeps the data") << int(QMessageBox::No) << QByteArray("Lattice 2000 x 2000\n");
    QTest::newRow("yes empties the file") << int(QMessageBox::Yes) << QByteArray();
}

// The document comes from a file that holds data. Saving it shows no file dialog, but asks exactly
// one question naming the file.
void DocumentTest::saveNeverEmptiesDataUnasked() {
    QFETCH(int, answer);
    QFETCH(QByteArray, afterwards);
    const QString path = m_Program->WorkPath("Simulation Data.txt");
    QVERIFY(WriteAll(path, "Lattice 2000 x 2000\n"));
    QVERIFY(theApp.OpenDocumentFile(path));

    // An empty path, because no file dialog is expected. Only the question gets an answer.
    FileDialogAnswer dialogs{QString(), QMessageBox::StandardButton(answer)};
    QVERIFY(Run(ID_FILE_SAVE));
    QCOMPARE(dialogs.dialogs, 0);
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(dialogs.questions[0].contains(path));
    QCOMPARE(ReadAll(path), afterwards);
}

void DocumentTest::saveAsOverFileWithDataAsksInDialog() {
    const QString path = m_Program->WorkPath("keep.txt");
    QVERIFY(WriteAll(path, "important"));
    // No refuses to replace the file. The file dialog then stays open for the handler below.
    FileDialogAnswer answer(path, QMessageBox::No);
    // The dialog asks before replacing; after No the user can still cancel, which the test does.
    WhenModalIsUp cancel([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Waits until the replace question has been answered, then cancels the dialog that is
        // still up.
        if (!dialog || answer.questions.isEmpty()) return false;
        dialog->reject();
        return true;
    });
    QVERIFY(Run(ID_FILE_SAVE_AS));
    QCOMPARE(answer.questions.size(), 1);
    QCOMPARE(ReadAll(path), QByteArray("important"));
    // The document stays untitled because Save As was cancelled.
    QCOMPARE(Title(), QStringLiteral("無題 - Raftmere"));
}

void DocumentTest::recentFilesShowFourMostRecentAcrossRestart() {
    // An empty list shows one disabled placeholder entry.
    QCOMPARE(RecentEntries(m_Program->Frame()), QStringList({"(grayed) 最近使ったファイル"}));
    QStringList paths;
    for (const char* name : {"one", "two", "three", "four", "five"}) {
        paths << m_Program->WorkPath(QString::fromLatin1(name));
        QVERIFY(WriteAll(paths.back(), ""));
        QVERIFY(theApp.OpenDocumentFile(paths.back()));
    }
    // After five opens the list holds four entries, and "one" has dropped off. Opening "three"
    // again moves it to the top: three, five, four, two.
    QVERIFY(theApp.OpenDocumentFile(paths[2]));  // again: moves to the top, no duplicate
    const QStringList expected{"&1 " + paths[2], "&2 " + paths[4], "&3 " + paths[3], "&4 " + paths[1]};
    QCOMPARE(RecentEntries(m_Program->Frame()), expected);

    QVERIFY(m_Program->Restart());
    QCOMPARE(RecentEntries(m_Program->Frame()), expected);
    // The fourth entry is "two". Opening it moves it to the top.
    QVERIFY(Run(ID_FILE_MRU_FILE1 + 3));
    QCOMPARE(Title(), QStringLiteral("two - Raftmere"));
    QCOMPARE(RecentEntries(m_Program->Frame()).front(), "&1 " + paths[1]);
}

void DocumentTest::recentEntryThatVanishedIsDropped() {
    const QString gone = m_Program->WorkPath("gone");
    const QString kept = m_Program->WorkPath("kept");
    QVERIFY(WriteAll(gone, ""));
    QVERIFY(WriteAll(kept, ""));
    // Opened in this order, the list reads kept first, gone second.
    QVERIFY(theApp.OpenDocumentFile(gone));
    QVERIFY(theApp.OpenDocumentFile(kept));
    QVERIFY(QFile::remove(gone));

    MessageBoxAnswerer answerer;
    // The second entry is the file that was removed. One message box appears, the open document
    // stays, and the entry is dropped.
    QVERIFY(Run(ID_FILE_MRU_FILE1 + 1));
    QCOMPARE(answerer.Seen().size(), size_t(1));
    QCOMPARE(Title(), QStringLiteral("kept - Raftmere"));
    QCOMPARE(RecentEntries(m_Program->Frame()), QStringList({"&1 " + kept}));
}

void DocumentTest::garbageInSettingsFallsBack() {
    const QString real = m_Program->WorkPath("real");
    QVERIFY(WriteAll(real, ""));
    // The values are written after ExitInstance and before Restart, so the restarted program reads
    // these values from the store.
    theApp.ExitInstance();
    {
        QSettings settings;
        settings.setValue("Recent File List/File1", 42);
        settings.setValue("Recent File List/File2", "/no/such/file");
        settings.setValue("Recent File List/File3", QStringList{"a", "b"});
        settings.setValue("Recent File List/File4", real);
        settings.setValue("Settings/PreviewPages", "many");
    }
    QVERIFY(m_Program->Restart());
    // A number, a missing path and a list are all dropped. Only the existing file is kept, as the
    // first entry.
    QCOMPARE(RecentEntries(m_Program->Frame()), QStringList({"&1 " + real}));
    // A preview-page count that is not a number reads as 0.
    QCOMPARE(theApp.GetPreviewPages(), 0);
}

void DocumentTest::printerSetupShowsPageSetup() {
    QString seen;
    // Records the class of the first dialog and rejects it from its own event loop.
    WhenModalIsUp cancel([&](QWidget* dialog) {
        seen = dialog->metaObject()->className();
        QMetaObject::invokeMethod(qobject_cast<QDialog*>(dialog), &QDialog::reject, Qt::QueuedConnection);
        return true;
    });
    QVERIFY(Run(ID_FILE_PRINT_SETUP));
    QCOMPARE(seen, QStringLiteral("QPageSetupDialog"));
    // Cancelling page setup leaves the untitled document untouched.
    QCOMPARE(Title(), QStringLiteral("無題 - Raftmere"));
}

void DocumentTest::aboutBoxEndsWithOkEscapeOrCloseBox_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << "ok";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
}

void DocumentTest::aboutBoxEndsWithOkEscapeOrCloseBox() {
    QFETCH(QString, how);
    QString caption;
    QStringList texts;
    bool iconShown = false;
    // Reads the caption, the label texts and whether any label shows a pixmap. It then closes the
    // box in the way the row names.
    WhenModalIsUp closer([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) texts << label->text();
            iconShown = iconShown || !label->pixmap().isNull();
        }
        if (how == "ok") {
            // The first push button found in the box is clicked for the OK row.
            dialog->findChild<QPushButton*>()->click();
        } else if (how == "escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            dialog->close();
        }
        return true;
    });
    const QString before = Title();
    QVERIFY(Run(ID_APP_ABOUT));
    QVERIFY(closer.Done());
    QCOMPARE(caption, QStringLiteral("バージョン情報 Raftmere"));
    QCOMPARE(texts.value(0), QStringLiteral("Raftmere, Version 1.0"));
    // Exactly two non-empty label texts, the first giving the name and version.
    QCOMPARE(texts.size(), 2);
    QVERIFY(iconShown);
    QCOMPARE(Title(), before);
    // Closing the About box in any of the three ways must not request a run.
    QCOMPARE(m_Program->View()->m_bRunRequested, 0);
}

QTEST_MAIN(DocumentTest)
#include "DocumentTest.moc"
