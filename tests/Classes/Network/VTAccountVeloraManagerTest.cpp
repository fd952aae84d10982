/*
 * Checks what the account manager keeps across app starts, and how the terminal id is formed. Each
 * test calls relaunch to drop the in-memory state and reads again, so a value that is still there
 * must have been stored. The terminal id and the notice state survive by themselves, while the
 * reporter name needs updateAccountInfo first. Tests of the id set a virtual clock, because its
 * first 14 characters are the current date and time.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Base/Calendar.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Network/VTAccountVeloraManager.h"
#include "Network/VTTerminalId.h"

namespace {

// A "restart": defaults reloaded from disk and the shared instance made anew.
VTAccountVeloraManager& relaunch() {
  // Both resets are needed: without the second, the old manager would go on answering from memory.
  // A reference obtained before this call belongs to the old instance, so the tests fetch a new
  // one afterwards.
  base::UserDefaults::resetStandard();
  base::SharedManagers::resetAll();
  return VTAccountVeloraManager::sharedManager();
}

TEST(VTTerminalId, DateTimeThenFourDigits) {
  base::Date d = base::calendar::dateFrom(2016, 2, 10, 13, 45, 7);
  EXPECT_EQ(VTTerminalId::make(d, 7), "201602101345070007");
  EXPECT_EQ(VTTerminalId::make(d, 9999), "201602101345079999");
}

TEST(VTAccountVeloraManager, TerminalIdIsMadeOnceAndKept) {
  base::useVirtualClock(base::calendar::dateFrom(2016, 2, 10, 13, 45, 7));
  auto& account = relaunch();
  std::string id = account.getTermId(true);
  // 14 characters of date and time plus four digits make 18. With false, getTermId returns the
  // same id with "-iPhone" added, so both forms share one stored value.
  ASSERT_EQ(id.size(), 18u);
  EXPECT_EQ(id.substr(0, 14), "20160210134507");
  EXPECT_EQ(account.getTermId(true), id);
  EXPECT_EQ(account.getTermId(false), id + "-iPhone");
  EXPECT_EQ(relaunch().getTermId(true), id);
}

// Installations set up in the same second (a shop's devices, a restored
// batch) still get ids of their own: the four digits come from a strong
// source, not a generator seeded with the clock, which would give each of
// them the same id.
TEST(VTAccountVeloraManager, InstallationsOfTheSameSecondGetDifferentIds) {
  base::useVirtualClock(base::calendar::dateFrom(2016, 2, 10, 13, 45, 7));
  std::set<std::string> ids;
  for (int install = 0; install < 20; ++install) {
    // A new installation is imitated by removing the stored id. Otherwise each round would get the
    // kept id back and the set would hold a single entry.
    base::UserDefaults::standard().remove(VTAccountVeloraManager::kRandomTermIdKey);
    const std::string id = relaunch().getTermId(true);
    ASSERT_EQ(id.substr(0, 14), "20160210134507");
    ids.insert(id);
  }
  // Asks for more than one distinct id, not twenty, because four digits can repeat by chance.
  EXPECT_GT(ids.size(), 1u) << "every installation of that second got " << *ids.begin();
}

TEST(VTAccountVeloraManager, FreshInstallHasNoNoticeAndUnread) {
  auto& account = relaunch();
  EXPECT_FALSE(account.isMessageRead());
  EXPECT_TRUE(account.messageDate().isAbsent());
  EXPECT_FALSE(account.hasReporterName());
}

TEST(VTAccountVeloraManager, ReporterNameNeedsUpdateToSurvive) {
  // Set without updateAccountInfo, so the name is gone after the restart. Clearing the name needs
  // the same call to last.
  relaunch().setReporterName("山田");
  EXPECT_FALSE(relaunch().hasReporterName());
  auto& account = VTAccountVeloraManager::sharedManager();
  account.setReporterName("山田");
  account.updateAccountInfo();
  EXPECT_EQ(relaunch().reporterName(), "山田");
  VTAccountVeloraManager::sharedManager().clearReporterName();
  VTAccountVeloraManager::sharedManager().updateAccountInfo();
  EXPECT_FALSE(relaunch().hasReporterName());
}

TEST(VTAccountVeloraManager, NewNoticeDateClearsReadFlag) {
  auto& account = relaunch();
  account.setIsMessageRead(true);
  EXPECT_TRUE(relaunch().isMessageRead());
  VTAccountVeloraManager::sharedManager().setMessageDate(base::Value("20160210"));
  auto& after = relaunch();
  EXPECT_FALSE(after.isMessageRead());
  EXPECT_EQ(after.messageDate(), base::Value("20160210"));
  EXPECT_FALSE(base::UserDefaults::standard().boolean(VTAccountVeloraManager::kIsMessageReadKey));
  // The flag must be stored as false, not removed, and checking the value alone would not show the
  // difference.
  EXPECT_TRUE(base::UserDefaults::standard().has(VTAccountVeloraManager::kIsMessageReadKey));
}

}  // namespace
