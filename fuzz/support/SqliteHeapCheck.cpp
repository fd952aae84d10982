// Checks that SQLite's pools in the fuzz targets (SqliteHeap.cpp) still let
// AddressSanitizer report what our code might do wrong with SQLite's memory.
// Each case runs in a child process; the check fails when a misuse goes
// unreported or a sound use is reported. Run by the test script before the
// fuzz targets.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

volatile char sink;

struct Value {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  const char* text = nullptr;
  int bytes = 0;
};

// A text SQLite made (not one of the statement's constants): sixteen hex digits.
Value hexValue() {
  Value v;
  if (sqlite3_open(":memory:", &v.db) != SQLITE_OK ||
      sqlite3_prepare_v2(v.db, "SELECT hex(randomblob(8))", -1, &v.st, nullptr) != SQLITE_OK ||
      sqlite3_step(v.st) != SQLITE_ROW) {
    std::_Exit(2);
  }
  v.text = reinterpret_cast<const char*>(sqlite3_column_text(v.st, 0));
  v.bytes = sqlite3_column_bytes(v.st, 0);
  return v;
}

void closeAll(Value& v) {
  sqlite3_finalize(v.st);
  sqlite3_close(v.db);
}

struct Case {
  const char* name;
  const char* report;  // what stderr must say; nullptr: nothing, and a clean exit
  void (*run)();
};

const Case kCases[] = {
    {"a value read whole, its terminator included", nullptr,
     [] {
       Value v = hexValue();
       for (int i = 0; i <= v.bytes; ++i) sink = v.text[i];
       closeAll(v);
     }},
    {"a value read after its statement is finalized", "use-after-poison",
     [] {
       Value v = hexValue();
       sqlite3_finalize(v.st);
       sink = v.text[0];
     }},
    {"a value read past its end", "use-after-poison",
     [] {
       Value v = hexValue();
       sink = v.text[v.bytes + 8];
     }},
    {"a value read before its start", "use-after-poison",
     [] {
       Value v = hexValue();
       sink = v.text[-1];
     }},
    {"a block freed twice", "SQLite heap: freeing a block not in use",
     [] {
       void* p = sqlite3_malloc(40);
       sqlite3_free(p);
       sqlite3_free(p);
     }},
    {"a large block freed twice", "SQLite heap: freeing a block not in use",
     [] {
       void* p = sqlite3_malloc(100000);
       sqlite3_free(p);
       sqlite3_free(p);
     }},
    {"blocks never freed", "LeakSanitizer: detected memory leaks",
     [] {
       // Many, so that a stale copy of a pointer on the stack cannot hide them all.
       for (int i = 0; i < 100; ++i) sink = *static_cast<volatile char*>(sqlite3_malloc(77 + i));
     }},
};

bool passes(const Case& c) {
  int out[2];
  if (::pipe(out) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 2);
    ::close(out[0]);
    c.run();
    std::exit(0);  // through the leak search
  }
  ::close(out[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const bool ok = c.report ? !clean && said.find(c.report) != std::string::npos : clean && said.empty();
  if (!ok) {
    std::fprintf(stderr, "SQLite heap check failed: %s: expected %s, got status %d and:\n%s\n", c.name,
                 c.report ? c.report : "nothing", status, said.c_str());
  }
  return ok;
}

}  // namespace

int main() {
  // As the targets run it (the platform's database wrapper sets this).
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  int failed = 0;
  for (const Case& c : kCases) failed += passes(c) ? 0 : 1;
  std::printf("SQLite heap check: %d of %zu cases as expected\n", static_cast<int>(std::size(kCases)) - failed,
              std::size(kCases));
  return failed ? 1 : 0;
}
