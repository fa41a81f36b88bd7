// Where the session's file dialogs open: Linux's current folder, or (as on Windows) the user's
// Documents and then the folder last chosen, kept between runs.
#include "DialogFolder.h"
#include "TempDir.h"
#include "UserSettings.h"

#include "QtPrinters.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

using namespace vezha;

namespace {

// A bare file name with no folder, as the dialogs would propose it.
const QString kProposedName = QStringLiteral("Дані 16.12.2026");

TEST(DialogFolder, theCurrentFolderRuleProposesTheNameAsItIsAndKeepsNothing) {
    TempDir dir;
    UserSettings settings(dir.file("settings.ini"));
    DialogFolder folder(DialogFolder::Rule::CurrentFolder, dir.path());
    folder.keepIn(&settings);
    // A bare name, an empty one and a full path all come back unchanged under this rule.
    for (const QString& name : {kProposedName, QString(), dir.file("run")})
        EXPECT_EQ(folder.proposed(name), name);
    folder.chosen(dir.file("run"));
    EXPECT_EQ(folder.proposed(kProposedName), kProposedName);
    // Choosing a file leaves the settings untouched under this rule.
    EXPECT_TRUE(settings.dialogFolder().isEmpty());
}

TEST(DialogFolder, documentsFirstThenTheFolderLastChosenInThisRunAndTheNext) {
    TempDir dir;
    const QString documents = dir.file("Документи");
    const QString furnace = dir.file("Піч 2");
    ASSERT_TRUE(QDir().mkpath(documents) && QDir().mkpath(furnace));
    const QString settingsFile = dir.file("settings.ini");
    {
        UserSettings settings(settingsFile);
        DialogFolder folder(DialogFolder::Rule::DocumentsThenLastUsed, documents);
        folder.keepIn(&settings);
        // The bare name is joined to the Documents folder with "/".
        EXPECT_EQ(folder.proposed(kProposedName), documents + "/" + kProposedName);
        EXPECT_EQ(folder.proposed(QString()), documents + "/") << "the folder alone";
        // A session's own name has its folder already.
        EXPECT_EQ(folder.proposed(dir.file("run")), dir.file("run"));
        // The folder of the file chosen becomes the one proposed.
        folder.chosen(furnace + "/Плавка 1.txt");
        EXPECT_EQ(folder.proposed(kProposedName), furnace + "/" + kProposedName);
    }
    // A fresh settings object on the same file, after the first went out of scope, stands for the
    // next run.
    UserSettings settings(settingsFile);
    DialogFolder nextRun(DialogFolder::Rule::DocumentsThenLastUsed, documents);
    nextRun.keepIn(&settings);
    EXPECT_EQ(nextRun.proposed(kProposedName), furnace + "/" + kProposedName);
    // A folder gone since (a stick unplugged) would open the dialog nowhere.
    ASSERT_TRUE(QDir(furnace).removeRecursively());
    EXPECT_EQ(nextRun.proposed(kProposedName), documents + "/" + kProposedName);
}

TEST(DialogFolder, withoutSettingsTheFolderChosenIsKeptForTheRun) {
    TempDir dir;
    // With no keepIn, the choice lives only in this object.
    DialogFolder folder(DialogFolder::Rule::DocumentsThenLastUsed, dir.file("docs"));
    EXPECT_EQ(folder.proposed(kProposedName), dir.file("docs") + "/" + kProposedName);
    folder.chosen(dir.file("run"));
    // The chosen file sits in dir, so its folder is dir.path().
    EXPECT_EQ(folder.proposed(kProposedName), dir.path() + "/" + kProposedName);
}

} // namespace
