#include "UI/Nib.h"

#include <gtest/gtest.h>

#include "UI/Label.h"
#include "UITestSupport.h"

using namespace ui;

namespace {

// A label that remembers, when its file wakes it, the alignment the file gave.
class FileLabel : public Label {
 public:
  void awakeFromNib() override {
    ++awoken;
    alignmentInFile = textAlignment();
  }
  int awoken = 0;
  TextAlignment alignmentInFile = TextAlignment::Left;
};

// A view that loads its content from a file with itself as the owner.
class Indicator : public View {
 public:
  Indicator() : View(Rect(0, 0, 10, 10)) {
    Nib::firstViewNamed("Indicator", this);  // the file connects contentView
    if (contentView) {
      setFrame(contentView->frame());
      addSubview(contentView);
    }
  }
  std::shared_ptr<View> contentView;
  bool outletSetWhenAwoken = false;
};

class Recorder : public View {
 public:
  explicit Recorder(std::function<void()> onAwake) : onAwake_(std::move(onAwake)) {}
  void awakeFromNib() override { onAwake_(); }

 private:
  std::function<void()> onAwake_;
};

class FileScreen : public ViewController {
 public:
  void loadView() override {
    ViewController::loadView();
    label = std::make_shared<FileLabel>();
    label->setTextAlignment(TextAlignment::Center);
    view()->addSubview(label);
  }
  void awakeFromNib() override { ++awoken; }
  void viewDidLoad() override { labelAwokeBeforeDidLoad = label->awoken == 1; }
  std::shared_ptr<FileLabel> label;
  int awoken = 0;
  bool labelAwokeBeforeDidLoad = false;
};

class StandIn : public ViewController {};

class NibTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    Nib::resetRegistry();
  }
  void TearDown() override {
    Nib::resetRegistry();
    UITest::TearDown();
  }
};

TEST_F(NibTest, ViewsByNameConnectedToTheirOwnerThenAwoken) {
  Nib::registerViews("Indicator", [](Responder* owner) -> std::vector<std::shared_ptr<View>> {
    auto content = std::make_shared<Recorder>([owner] {
      if (auto* o = dynamic_cast<Indicator*>(owner)) o->outletSetWhenAwoken = o->contentView != nullptr;
    });
    content->setFrame(Rect(0, 0, 120, 80));
    auto label = std::make_shared<FileLabel>();
    label->setTextAlignment(TextAlignment::Right);
    content->addSubview(label);
    if (auto* o = dynamic_cast<Indicator*>(owner)) o->contentView = content;
    return {content, std::make_shared<View>()};
  });
  auto indicator = std::make_shared<Indicator>();
  ASSERT_TRUE(indicator->contentView);
  EXPECT_TRUE(indicator->outletSetWhenAwoken);
  EXPECT_EQ(indicator->frame(), Rect(0, 0, 120, 80));
  auto* label = dynamic_cast<FileLabel*>(indicator->contentView->subviews().at(0).get());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->awoken, 1);
  EXPECT_EQ(label->alignmentInFile, TextAlignment::Right);

  // Without an owner, all top-level views; the first one as a view of a class.
  EXPECT_EQ(Nib::loadNibNamed("Indicator").size(), 2u);
  EXPECT_TRUE(Nib::firstViewNamed<Recorder>("Indicator"));
  EXPECT_FALSE(Nib::firstViewNamed<Label>("Indicator"));  // the first object is not a label
  EXPECT_TRUE(Nib::loadNibNamed("Missing").empty());
  EXPECT_FALSE(Nib::firstViewNamed("Missing"));
  Nib::registerViews("Empty", [](Responder*) { return std::vector<std::shared_ptr<View>>{}; });
  EXPECT_FALSE(Nib::firstViewNamed("Empty"));
}

TEST_F(NibTest, ScreensByNameAwakeAndTheirViewsWakeBeforeViewDidLoad) {
  Nib::registerViewController("FileScreen", [] { return std::make_shared<StandIn>(); });
  EXPECT_TRUE(Nib::instantiateViewController("FileScreen"));
  EXPECT_FALSE(Nib::instantiateViewController<FileScreen>("FileScreen"));  // a stand-in is not the screen
  // The screen lands and takes its name over.
  Nib::registerViewController("FileScreen", [] { return std::make_shared<FileScreen>(); });
  auto screen = Nib::instantiateViewController<FileScreen>("FileScreen");
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->nibName(), "FileScreen");
  EXPECT_EQ(screen->awoken, 1);
  EXPECT_FALSE(screen->isViewLoaded());
  window->setRootViewController(screen);
  EXPECT_TRUE(screen->labelAwokeBeforeDidLoad);
  EXPECT_EQ(screen->label->alignmentInFile, TextAlignment::Center);

  // A screen made in code has no file, and its views are not woken.
  auto inCode = std::make_shared<FileScreen>();
  inCode->view();
  EXPECT_EQ(inCode->label->awoken, 0);
  EXPECT_EQ(inCode->nibName(), "");

  EXPECT_FALSE(Nib::instantiateViewController("Missing"));
  EXPECT_TRUE(Nib::hasViewController("FileScreen"));
  EXPECT_FALSE(Nib::hasViews("FileScreen"));
}

}  // namespace
