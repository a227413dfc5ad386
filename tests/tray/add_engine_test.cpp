// The Add Engine and Import Engines windows: what a look-up proposes, the lines beside refused
// fields, the buttons, Try, Add, the import's summary, and the bar read again after a write.
#include "tray/add_engine_controller.h"
#include "tray/import_controller.h"
#include "tray/link_file_engines.h"
#include "tray_fakes.h"

namespace querlo::tray_test {
namespace {

// Drives the controllers behind the two windows with fakes and checks the lines, buttons and
// writes that come out. The Add Engine cases build a rig, run its look-up to fill the form, edit
// the form as a user would and then ask the controller; Imdb() is the usual answer, and many
// expected texts come from it. The next test opens both windows through the tray menu and watches
// whether the bar reads its file again. The import cases cover choosing a source and the progress
// lines, and the last test writes through the real link file code into files held in memory.
discover::Proposal Imdb() {
  discover::Proposal p;
  p.name = "IMDb";
  p.keyword = "imdb";
  p.category = "Web";
  p.description = "Movies, TV and celebrities";
  p.url_template = "https://www.imdb.com/find?q=|1|";
  p.suggest_template = "https://suggest.imdb.com/?q=|1|";
  return p;
}

// Plays the part of the window: it owns the form and passes it to the controller on each call. The
// library and the window system are declared before the controller because members are built in
// that order and it is built from them.
struct AddEngineRig {
  FakeEngineLibrary library;
  fakes::FakeWindowSystem ws;
  // 7 is the owner window's handle; the Try test expects to find it again in ShellOpen.
  AddEngineController controller{library, ws, 7};
  EngineForm form;

  // The user's look-up of imdb.com, answered with `found` (IMDb when nothing is said).
  void LookUp(std::optional<discover::Discovery> found = std::nullopt) {
    // The blanks are there on purpose: the library must be asked for the address without them.
    form.address = " imdb.com ";
    library.found = found ? *found : discover::Discovery{Imdb(), ""};
    suggest::FetchCancel cancel;
    // The two steps the window makes: LookUp fetches, then Take accepts the result and gives back
    // the filled form. When Take gives nothing, the rig's form stays as the test left it.
    const std::optional<EngineForm> filled = controller.Take(controller.LookUp(form, cancel), form);
    if (filled) form = *filled;
  }
};

TEST(AddEngineTest, ALookUpFillsTheFormWithTheProposal) {
  AddEngineRig rig;
  // Asked before the look-up, so that "Web" cannot have come from the proposal, whose category is
  // also "Web".
  EXPECT_EQ(rig.controller.Categories(), std::vector<std::string>{"Web"});
  rig.LookUp();
  EXPECT_EQ(rig.library.looked_at, std::vector<std::string>{"imdb.com|"}) << "trimmed";
  EXPECT_EQ(rig.form.name, "IMDb");
  EXPECT_EQ(rig.form.keyword, "imdb");
  EXPECT_EQ(rig.form.description, "Movies, TV and celebrities");
  EXPECT_EQ(rig.form.category, "Web");
  EXPECT_EQ(rig.controller.AddressLine(), "");

  // A category the user typed before the look-up stays.
  AddEngineRig typed;
  // Differs from the proposal's "Web", so an overwritten category would show.
  typed.form.category = "Movies";
  typed.LookUp();
  EXPECT_EQ(typed.form.category, "Movies");
}

TEST(AddEngineTest, ARefusedLookUpSaysWhyBesideTheAddressAndProposesNothing) {
  AddEngineRig rig;
  // Put in before the look-up, so the test can tell a form left alone from one that was emptied.
  rig.form.name = "kept";
  rig.LookUp(discover::Discovery{std::nullopt, "The site's search needs POST"});
  EXPECT_EQ(rig.controller.AddressLine(), "The site's search needs POST");
  EXPECT_EQ(rig.form.name, "kept");
  EXPECT_FALSE(rig.controller.Proposal());
  // The false says that no look-up is running. With a name in the form and no search going on, the
  // lack of a proposal is what must keep Try and Add off.
  const EngineButtons buttons = rig.controller.Buttons(rig.form, false);
  EXPECT_FALSE(buttons.try_it);
  EXPECT_FALSE(buttons.add);
}

TEST(AddEngineTest, TheNoteOfWhereTheWordsStoodShowsBesideTheAddress) {
  AddEngineRig rig;
  discover::Proposal p = Imdb();
  // A note comes with a proposal that was accepted, unlike a refusal: the same line beside the
  // address shows it, but the template is there and can be used.
  p.note = "The words stand in the query and the path: the query's were taken";
  rig.LookUp(discover::Discovery{p, ""});
  EXPECT_EQ(rig.controller.AddressLine(), p.note);
  EXPECT_EQ(rig.controller.TemplateLine(), "Searches https://www.imdb.com/find?q=|1|");
  // Editing the address drops the proposal, and the note and the template line go with it;
  // otherwise Add could write an engine for an address no longer in the field.
  rig.controller.AddressEdited();
  EXPECT_EQ(rig.controller.AddressLine(), "");
  EXPECT_FALSE(rig.controller.Proposal()) << "a new address is looked at again";
  EXPECT_EQ(rig.controller.TemplateLine(), "");
}

// The rules behind the table: finding needs an address that is more than blanks; a running look-up
// leaves only Stop, even when an earlier proposal is still held; Try needs a proposal; Add needs a
// proposal and a name that is more than blanks.
TEST(AddEngineTest, TheButtonsFollowTheFormAndTheLookUp) {
  const struct Case {
    const char* name;
    const char* address;
    bool proposed, looking;
    const char* engine_name;
    EngineButtons expected;
  } kCases[] = {
      {"empty", "", false, false, "", {false, false, false, false}},
      {"an address", "imdb.com", false, false, "", {true, false, false, false}},
      {"blanks only", "   ", false, false, "", {false, false, false, false}},
      {"looking", "imdb.com", false, true, "", {false, true, false, false}},
      {"proposed", "imdb.com", true, false, "IMDb", {true, false, true, true}},
      {"proposed, name cleared", "imdb.com", true, false, " ", {true, false, true, false}},
      {"looking again", "imdb.com", true, true, "IMDb", {false, true, false, false}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AddEngineRig rig;
    // Must come before the two lines that follow, since the look-up writes the address and the
    // name itself and would replace the case's own.
    if (c.proposed) rig.LookUp();
    rig.form.address = c.address;
    rig.form.name = c.engine_name;
    const EngineButtons b = rig.controller.Buttons(rig.form, c.looking);
    EXPECT_EQ(b.find, c.expected.find);
    EXPECT_EQ(b.stop, c.expected.stop);
    EXPECT_EQ(b.try_it, c.expected.try_it);
    EXPECT_EQ(b.add, c.expected.add);
  }
}

TEST(AddEngineTest, AKeywordIsShownWithTheEngineThatOwnsIt) {
  // The second text is the beginning of the expected line, so the reason after "Not a keyword: "
  // is left open. An empty one means that nothing is shown: both a free keyword and no keyword at
  // all are accepted.
  const std::pair<const char*, const char*> kCases[] = {
      {"imdb", ""},
      {"", ""},
      {"g", "!g is the keyword of Google"},
      {"G", "!g is the keyword of Google"},  // keywords match in any case
      {"two words", "A keyword holds no blank."},
      {"a!b", "Not a keyword: "},
      {"abcdefghijklmnopq", "Not a keyword: "},  // 17 characters
  };
  AddEngineRig rig;
  for (const auto& [keyword, line] : kCases) {
    const std::string seen = rig.controller.KeywordLine(keyword);
    EXPECT_EQ(seen.substr(0, std::string(line).size()), line) << keyword;
    // Needed beside the comparison above, because an empty beginning matches any line: for "imdb"
    // that check compares "" with "" even if a complaint were shown.
    EXPECT_EQ(seen.empty(), std::string(line).empty()) << keyword;
  }
}

TEST(AddEngineTest, CheckRefusesAFieldBesideItInTheWindowsOrder) {
  // Each edit starts from a form the look-up has filled, so a refusal can come only from what the
  // edit did. The last case breaks the name and the keyword together and expects the name, the
  // field that is checked first.
  const struct Case {
    const char* name;
    std::function<void(EngineForm&)> edit;
    std::optional<EngineField> field;
  } kCases[] = {
      {"as proposed", [](EngineForm&) {}, std::nullopt},
      {"no keyword", [](EngineForm& f) { f.keyword.clear(); }, std::nullopt},
      {"a new category", [](EngineForm& f) { f.category = "Movies"; }, std::nullopt},
      {"no name", [](EngineForm& f) { f.name = "  "; }, EngineField::Name},
      {"a name with |||", [](EngineForm& f) { f.name = "a|||b"; }, EngineField::Name},
      {"a name with ---", [](EngineForm& f) { f.name = "a---b"; }, EngineField::Name},
      {"a taken keyword", [](EngineForm& f) { f.keyword = "g"; }, EngineField::Keyword},
      {"no category", [](EngineForm& f) { f.category.clear(); }, EngineField::Category},
      {"a category with a break", [](EngineForm& f) { f.category = "A\r\nB"; },
       EngineField::Category},
      {"a description with ---", [](EngineForm& f) { f.description = "x---y"; },
       EngineField::Description},
      {"the name first", [](EngineForm& f) { f.name.clear(), f.keyword = "g"; }, EngineField::Name},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AddEngineRig rig;
    rig.LookUp();
    c.edit(rig.form);
    const std::optional<EngineRefusal> refusal = rig.controller.Check(rig.form);
    // An ASSERT, not an EXPECT: it leaves the test when only one side holds a value, so that
    // *c.field below is not read from an empty optional.
    ASSERT_EQ(refusal.has_value(), c.field.has_value());
    if (refusal) {
      EXPECT_EQ(refusal->field, *c.field);
      // The wording is left open; what matters is that a refusal never comes without a line to
      // show.
      EXPECT_FALSE(refusal->line.empty());
    }
  }
  // Name and category are filled in without a look-up, so the missing proposal is the one thing
  // left to refuse, and it is reported at the address.
  AddEngineRig unproposed;
  unproposed.form.name = "IMDb";
  unproposed.form.category = "Web";
  ASSERT_TRUE(unproposed.controller.Check(unproposed.form));
  EXPECT_EQ(unproposed.controller.Check(unproposed.form)->field, EngineField::Address);
}

TEST(AddEngineTest, TryOpensTheTemplateForTheWordsOrASample) {
  AddEngineRig rig;
  rig.LookUp();
  // No words are typed yet, so this opening has to use the sample terms.
  rig.controller.Try(rig.form);
  // Outer blanks are trimmed and the inner one becomes a plus sign: " blade runner " ends up as
  // blade+runner in the address.
  rig.form.words = " blade runner ";
  rig.controller.Try(rig.form);
  ASSERT_EQ(rig.ws.opened.size(), 2u);
  EXPECT_EQ(rig.ws.opened[0].first, 7);
  // The sample is compared as it stands, so kSampleTerms must hold nothing that changes when it is
  // put into an address.
  EXPECT_EQ(rig.ws.opened[0].second,
            std::string("https://www.imdb.com/find?q=") + discover::kSampleTerms);
  EXPECT_EQ(rig.ws.opened[1].second, "https://www.imdb.com/find?q=blade+runner");
}

TEST(AddEngineTest, AddWritesTheProposalAsEditedAndSaysAFailedWrite) {
  AddEngineRig rig;
  rig.LookUp();
  rig.form.name = " IMDb ";
  rig.form.category = "Movies ";
  // Add gives back the line to show on failure and nothing on success, hence the ASSERT_FALSE for
  // an engine that was added.
  ASSERT_FALSE(rig.controller.Add(rig.form));
  EXPECT_TRUE(rig.controller.Added());
  ASSERT_EQ(rig.library.added.size(), 1u);
  const discover::Proposal& e = rig.library.added[0];
  EXPECT_EQ(e.name, "IMDb");
  EXPECT_EQ(e.keyword, "imdb");
  EXPECT_EQ(e.category, "Movies");
  EXPECT_EQ(e.url_template, "https://www.imdb.com/find?q=|1|");
  // No edit of the form touches the suggestion address; it has to be carried over from the
  // proposal the controller holds.
  EXPECT_EQ(e.suggest_template, "https://suggest.imdb.com/?q=|1|") << "the description's own";

  AddEngineRig failing;
  failing.LookUp();
  // Makes the library refuse the write. Its message must reach the user unchanged, and Added()
  // must stay false so that the bar is not read again for nothing.
  failing.library.result = {false, "", "Main.txt is read-only."};
  EXPECT_EQ(failing.controller.Add(failing.form), "Main.txt is read-only.");
  EXPECT_FALSE(failing.controller.Added());
}

// The bar reads the file again only when a window wrote it, so that the new engine is listed.
TEST(EngineWindowsTest, TheBarIsReadAgainOnlyAfterAWrite) {
  // Each window is run once with a write and once without, so both a reload that is missing and
  // one that is needless are caught.
  const struct Case {
    const char* name;
    MenuItem item;
    bool writes;
  } kCases[] = {
      {"Add Engine, added", MenuItem::AddEngine, true},
      {"Add Engine, cancelled", MenuItem::AddEngine, false},
      {"Import, imported", MenuItem::ImportEngines, true},
      {"Import, cancelled", MenuItem::ImportEngines, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TrayRig rig;
    rig.StartWithDefault();
    rig.engines.found = discover::Discovery{Imdb(), ""};
    rig.importer.outcome.plan.engines = 1;
    // Set for every case, though only the import cases use it; a cancelled import still runs and
    // ends, but reports that nothing was written.
    rig.importer.outcome.result =
        c.writes ? import::ImportOutcome::Result::kDone : import::ImportOutcome::Result::kCancelled;
    rig.importer.sources = {{import::SourceKind::kShortcuts, "Shortcuts", "C:\\bangs.json", ""}};
    // Runs while the window is open, inside rig.Choose below. That is the only time EnginesOpen()
    // can be seen true and a right click can meet an open window.
    rig.add_engine_box.on_open = [&](AddEngineController& controller) {
      EXPECT_TRUE(rig.tray.EnginesOpen());
      rig.tray.OnNotify(kRightButtonDown);  // brings the window forward, no menu
      // Returning without an Add plays the user closing the window.
      if (!c.writes) return;
      suggest::FetchCancel cancel;
      EngineForm form;
      form.address = "imdb.com";
      // The result of Take is dereferenced unchecked, which holds because the rig's look-up was
      // given a proposal above.
      form = *controller.Take(controller.LookUp(form, cancel), form);
      EXPECT_FALSE(controller.Add(form));
    };
    rig.import_box.on_open = [&](ImportController& controller) {
      rig.tray.OnNotify(kRightButtonDown);
      import::ImportSource source;
      ASSERT_TRUE(controller.Choose(0, 9, source));
      // Run does the import and gives its outcome; Ended hands that to the controller, as the
      // window does when the work is over.
      controller.Ended(controller.Run(source, {}));
    };
    // Drops what starting the tray recorded, so that an "unload" found later can come only from
    // the window.
    rig.bar.events.clear();
    rig.Choose(c.item);
    EXPECT_FALSE(rig.tray.EnginesOpen());
    const int fronts =
        c.item == MenuItem::AddEngine ? rig.add_engine_box.fronts : rig.import_box.fronts;
    EXPECT_EQ(fronts, 1) << "a right click brings the window forward";
    // The one popup is the menu the item was chosen from; a second would come from the right click
    // made while the window was open.
    EXPECT_EQ(rig.window.popups.size(), 1u) << "no menu over the window";
    const bool reloaded =
        std::find(rig.bar.events.begin(), rig.bar.events.end(), "unload") != rig.bar.events.end();
    EXPECT_EQ(reloaded, c.writes);
  }
}

TEST(ImportTest, AFileIsChosenForAKindAndAProfileIsTakenAsFound) {
  FakeImporter importer;
  // The first source has no path and needs the file chooser; the second is a browser profile whose
  // path is already known.
  importer.sources = {{import::SourceKind::kShortcuts, "A list of search shortcuts", "", ""},
                      {import::SourceKind::kBrowser, "Chrome: Person 1", "C:\\Web Data", "Chrome"}};
  fakes::FakeWindowSystem ws;
  ImportController controller(importer, ws);
  import::ImportSource source;
  ASSERT_TRUE(controller.Choose(1, 7, source));
  EXPECT_EQ(source.path, "C:\\Web Data");
  EXPECT_TRUE(ws.dialogs.empty());
  // The fake chooser answers "cancelled" until dialog_ok is set.
  EXPECT_FALSE(controller.Choose(0, 7, source)) << "the chooser cancelled";
  ws.dialog_ok = true;
  // The length is given because a constructor from a plain literal would stop at the NUL: 13
  // characters and the NUL make 14. The path that comes out must end before it.
  ws.dialog_path = std::string("C:\\bangs.json\0", 14);
  ASSERT_TRUE(controller.Choose(0, 9, source));
  EXPECT_EQ(source.path, "C:\\bangs.json");
  EXPECT_EQ(source.kind, import::SourceKind::kShortcuts);
  // The cancelled choice and the successful one; the profile opened no dialog. Entry 0 is the
  // cancelled one, made with owner 7.
  ASSERT_EQ(ws.dialogs.size(), 2u);
  EXPECT_EQ(ws.dialogs[0].owner, 7);
  EXPECT_EQ(ws.dialogs[0].filter, import::FileFilter(import::SourceKind::kShortcuts));
  // One past the last of the two sources: refused, not read out of range.
  EXPECT_FALSE(controller.Choose(2, 7, source));
  // A total of 0 means the size is not known yet, so no numbers are shown. The singular "entry"
  // follows the total.
  EXPECT_EQ(ImportController::ProgressLine(0, 0), "Reading...");
  EXPECT_EQ(ImportController::ProgressLine(1, 1), "Read 1 of 1 entry...");
  EXPECT_EQ(ImportController::ProgressLine(5, 10), "Read 5 of 10 entries...");
}

// Saves into the fake files.
class SavingToFakes : public FileSaver {
 public:
  explicit SavingToFakes(fakes::FakeFiles& files) : files_(files) {}
  SaveResult Save(const std::string& path, std::string_view bytes) const override {
    // Writes into the same map FakeFiles reads from, so the next read sees the save. The method is
    // const, but the map is reached through a reference and can still be changed.
    files_.files[path] = std::string(bytes);
    return {};
  }

 private:
  fakes::FakeFiles& files_;
};

// The window's road to the file in use: its text decoded, and the engine through the writer,
// its suggestion address into Suggest.txt and the bar's table.
TEST(LinkFileEnginesTest, ReadsAndWritesTheLinkFileInUse) {
  Globals globals;
  globals.link_file = "C:\\Main.txt";
  fakes::FakeFiles files;
  // Starts with a UTF-8 byte order mark and uses CRLF, so the test can see that the mark is left
  // out of LinkText() and that both are still there after a write.
  files.files[globals.link_file] = "\xEF\xBB\xBFWeb\r\nGoogle !g|||https://g/?q=|1|---Search\r\n";
  const SavingToFakes saver(files);
  const fakes::Latin1CodePage legacy;
  suggest::SuggestTable table;
  LinkFileEngines engines({globals, files, saver, legacy}, {}, "C:\\Suggest.txt", nullptr, &table);
  EXPECT_EQ(engines.LinkText(), "Web\r\nGoogle !g|||https://g/?q=|1|---Search\r\n");
  discover::Proposal imdb = Imdb();
  imdb.description = "Movies";
  ASSERT_TRUE(engines.Add(imdb).added);
  // The new engine goes directly under its category's heading, ahead of Google, and the other
  // lines are unchanged. Its suggestion address is not in this line; that goes to Suggest.txt.
  EXPECT_EQ(files.files[globals.link_file],
            "\xEF\xBB\xBFWeb\r\nIMDb !imdb|||https://www.imdb.com/find?q=|1|---Movies\r\n"
            "Google !g|||https://g/?q=|1|---Search\r\n");
  // Searches for the address only, leaving the layout of Suggest.txt open.
  EXPECT_NE(files.files["C:\\Suggest.txt"].find("https://suggest.imdb.com/?q=|1|"),
            std::string::npos);
  EXPECT_EQ(table.AddressFor(imdb.url_template), "https://suggest.imdb.com/?q=|1|")
      << "the bar's table knows it at once";
  // The globals still name the file, so this plays a link file deleted while the window is open:
  // reading gives an empty text, and adding must fail instead of reporting success.
  files.files.erase(globals.link_file);
  EXPECT_EQ(engines.LinkText(), "") << "a file gone offers nothing";
  EXPECT_FALSE(engines.Add(imdb).added) << "and is said";
}

}  // namespace
}  // namespace querlo::tray_test
