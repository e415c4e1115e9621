// The file dialogs of the running program: a name typed without an extension
// gets the filter's, the dialogs speak the program's language, and what Qt
// remembers of them stays in the program's tree, not in the user's folder.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <filesystem>

#include "GuiFixture.h"
#include "app/core/LanguageTexts.h"
#include "app/gui/QtFileDialogs.h"
#include "model/DataFile.h"
#include "model/ImageFile.h"
#include "platform/qt/QtTranslations.h"

namespace tq::gui {
namespace {

using testing::DialogAnswer;
using testing::Settle;
using testing::StartedProgram;
using testing::WaitFor;

namespace fs = std::filesystem;

// Types a name into the save dialog as a user does and presses Save.
std::unique_ptr<DialogAnswer> TypeIntoSaveDialog(const QString& name, QString* lookIn = nullptr) {
  return std::make_unique<DialogAnswer>(kSaveFileDialogName, [name, lookIn](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    if (lookIn)
      if (auto* label = dialog->findChild<QLabel*>("lookInLabel")) *lookIn = label->text();
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
  });
}

TEST(FileDialogs, SaveAsOfANameWithoutExtensionWritesTheDataFileAndItsSideFile) {
  StartedProgram p;
  p.OpenMainWindow();
  const fs::path folder = p.inst.dir.Path();
  auto answer = TypeIntoSaveDialog((folder / "club").string().c_str());
  p.Main().MenuAction("mnuSaveAs")->trigger();
  EXPECT_TRUE(answer->Done());
  EXPECT_EQ(p.App().document.fileName, (folder / "club.dat").string());
  EXPECT_EQ(fs::file_size(folder / "club.dat"), file::kImageSize);
  EXPECT_EQ(fs::file_size(folder / "club.NVD"), file::kSideSize);
  EXPECT_FALSE(fs::exists(folder / "club"));
}

TEST(FileDialogs, EverySaveDialogAddsItsFiltersExtension) {
  fakes::TempDir dir;
  QtFileDialogs dialogs;
  struct Case {
    const char* typed;
    const char* filter;
    const char* saved;
  } const cases[] = {
      {"bench", "Test data (*.ted)|*.ted", "bench.ted"},  // factory test data
      {"repeaters", "CSV channel list (*.csv)|*.csv", "repeaters.csv"},
      {"keep.me", "Test data (*.ted)|*.ted", "keep.me"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto answer = TypeIntoSaveDialog((dir / c.typed).c_str());
    const auto path = dialogs.ChooseSaveFile(dir / "start.x", c.filter);
    EXPECT_TRUE(answer->Done());
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, dir / c.saved);
  }
}

// The filters of the dialogs as Qt takes them: every kind of file with its
// patterns separated by blanks (a "*.dat;*.yaml" of the language file would be
// one pattern that matches nothing), in both languages.
TEST(FileDialogs, FiltersNameTheirPatternsAsQtReadsThem) {
  EXPECT_EQ(QtFilter("A (*.dat)|*.dat|B|*.ted").toStdString(), "A (*.dat);;B (*.ted)");
  EXPECT_EQ(QtFilter("Texts (*.yaml *.yml)|*.yaml;*.yml").toStdString(), "Texts (*.yaml *.yml)");
  EXPECT_EQ(QtFilter("Texts (*.yaml;*.yml)|*.yaml;*.yml").toStdString(), "Texts (*.yaml *.yml)");
  EXPECT_EQ(QtFilter("Texts|*.yaml;*.yml").toStdString(), "Texts (*.yaml *.yml)");
  EXPECT_EQ(QtFilter("Old (format)|*.dat").toStdString(), "Old (format) (*.dat)");
  const struct {
    const char* file;
    int key;
    const char* qt;
  } cases[] = {
      {"english.ini", 10971,
       "Data files and configuration texts (*.dat *.yaml *.yml);;Data files (*.dat);;"
       "Configuration texts (*.yaml *.yml);;All files (*)"},
      {"english.ini", 10962, "Configuration texts (*.yaml *.yml);;All files (*)"},
      {"english.ini", 29214, "PDF files (*.pdf);;All files (*)"},
      {"chinese.ini", 10971,
       "\u6570\u636e\u6587\u4ef6\u548c\u914d\u7f6e\u6587\u672c (*.dat *.yaml *.yml);;"
       "\u6570\u636e\u6587\u4ef6 (*.dat);;\u914d\u7f6e\u6587\u672c (*.yaml *.yml);;"
       "\u6240\u6709\u6587\u4ef6 (*)"},
      {"chinese.ini", 10962, "\u914d\u7f6e\u6587\u672c (*.yaml *.yml);;\u6240\u6709\u6587\u4ef6 (*)"},
      {"chinese.ini", 29214, "PDF \u6587\u4ef6 (*.pdf);;\u6240\u6709\u6587\u4ef6 (*)"},
  };
  for (const auto& c : cases) {
    const LanguageTexts texts(std::string(TQ_SOURCE_DIR) + "/dist/program/language/" + c.file);
    EXPECT_EQ(QtFilter(texts.Text(c.key)).toStdString(), c.qt) << c.file << " " << c.key;
  }
}

// The files a dialog lists, filter by filter: a real folder with data files,
// configuration texts and others.
TEST(FileDialogs, TheCompareDialogListsDataFilesAndTexts) {
  fakes::TempDir dir;
  for (const char* name : {"radio.dat", "club.yaml", "old.yml", "notes.txt", "report.pdf"}) dir.Write(name, "x");
  const LanguageTexts english(std::string(TQ_SOURCE_DIR) + "/dist/program/language/english.ini");
  std::vector<QStringList> listed;
  DialogAnswer look(kOpenFileDialogName, [&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(QString::fromStdString(dir.Path().string()));
    auto* view = dialog->findChild<QAbstractItemView*>("listView");
    ASSERT_NE(view, nullptr);
    const auto names = [view] {
      QStringList out;
      const QModelIndex root = view->rootIndex();
      for (int r = 0; r < view->model()->rowCount(root); ++r)
        out << view->model()->index(r, 0, root).data().toString();
      out.sort();
      return out;
    };
    for (const QString& filter : dialog->nameFilters()) {
      dialog->selectNameFilter(filter);
      WaitFor([&] { return names().contains("radio.dat") || names().contains("club.yaml") ||
                           names().contains("report.pdf"); }, 5000);
      Settle();
      listed.push_back(names());
    }
    dialog->reject();
  });
  QtFileDialogs dialogs;
  EXPECT_FALSE(dialogs.ChooseOpenFile(english.Text(10971)).has_value());
  ASSERT_TRUE(look.Done());
  ASSERT_EQ(listed.size(), 4u);
  const auto text = [](const QStringList& l) { return l.join(' ').toStdString(); };
  EXPECT_EQ(text(listed[0]), "club.yaml old.yml radio.dat");
  EXPECT_EQ(text(listed[1]), "radio.dat");
  EXPECT_EQ(text(listed[2]), "club.yaml old.yml");
  EXPECT_EQ(text(listed[3]), "club.yaml notes.txt old.yml radio.dat report.pdf");
}

// The PDF file of the print list: PDF is offered first, and a name typed
// without an extension is saved as a PDF file.
TEST(FileDialogs, APdfNameTypedWithoutExtensionGetsIt) {
  fakes::TempDir dir;
  const LanguageTexts english(std::string(TQ_SOURCE_DIR) + "/dist/program/language/english.ini");
  QStringList filters;
  auto answer = std::make_unique<DialogAnswer>(kSaveFileDialogName, [&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    filters = dialog->nameFilters();
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(dir / "club"));
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
  });
  QtFileDialogs dialogs;
  const auto path = dialogs.ChooseSaveFile(dir / "radio.pdf", english.Text(29214));
  ASSERT_TRUE(answer->Done());
  EXPECT_EQ(filters.join(";;").toStdString(), "PDF files (*.pdf);;All files (*)");
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, dir / "club.pdf");
}

// The dialogs are Qt's own: in Chinese they take Qt's Chinese texts, and
// switch back with the language.
TEST(FileDialogs, QtsOwnTextsFollowTheLanguage) {
  if (!fs::exists(QtTranslations::Folder() + "/qtbase_zh_CN.qm"))
    GTEST_SKIP() << "Qt's translations (qt6-translations-l10n) are not installed";
  StartedProgram p(testing::kEnglishSetup);
  p.OpenMainWindow();
  const QString english = QCoreApplication::translate("QFileDialog", "Look in:");
  ASSERT_EQ(english, "Look in:");

  auto choose = [&](int index) {
    DialogAnswer answer("FrmLanguage", [index](QWidget* dialog) {
      dialog->findChild<QComboBox*>("Combo1")->setCurrentIndex(index);
      dialog->findChild<QPushButton*>("CommandOK")->click();
    });
    p.Main().MenuAction("mnuLanguage")->trigger();
    EXPECT_TRUE(answer.Done());
  };
  choose(1);
  ASSERT_EQ(p.App().settings.languageNumber, 2);
  QString lookIn;
  auto answer = TypeIntoSaveDialog((p.inst.dir / "zh").c_str(), &lookIn);
  QtFileDialogs dialogs;
  dialogs.ChooseSaveFile(p.inst.dir / "x.dat", "Data (*.dat)|*.dat");
  EXPECT_TRUE(answer->Done());
  EXPECT_NE(lookIn, english);
  EXPECT_FALSE(lookIn.isEmpty());
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), english);

  choose(0);
  ASSERT_EQ(p.App().settings.languageNumber, 1);
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), english);
}

// A run from the tree keeps what it writes in the tree: the placement in the
// program folder, and what Qt writes for itself (the file dialogs' history)
// beside it, not in the user's configuration folder.
TEST(FileDialogs, WhatQtRemembersStaysInTheProgramsTree) {
  StartedProgram p;
  p.OpenMainWindow();
  const QString folder = QString::fromStdString(p.inst.ProgramFolder());
  EXPECT_EQ(QSettings(QSettings::UserScope, "QtProject").fileName(), folder + "/QtProject.conf");
  EXPECT_TRUE(QSettings(QSettings::IniFormat, QSettings::UserScope, "Any", "Thing").fileName().startsWith(folder));
  const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  EXPECT_FALSE(QSettings(QSettings::UserScope, "QtProject").fileName().startsWith(userFolder));

  auto answer = TypeIntoSaveDialog((p.inst.dir / "remembered").c_str());
  QtFileDialogs dialogs;
  dialogs.ChooseSaveFile(p.inst.dir / "x.dat", "Data (*.dat)|*.dat");
  EXPECT_TRUE(answer->Done());
  EXPECT_TRUE(fs::exists(p.inst.ProgramFolder() + "/QtProject.conf"));

  EXPECT_TRUE(p.Main().close());
  EXPECT_TRUE(fs::exists(p.inst.ProgramFolder() + "/Placement.ini"));
}

}  // namespace
}  // namespace tq::gui
