// Message boxes: which answer each key gives for each style, the trace line,
// the caption rule, and the size of the box for short and long texts.
#include "script/runner.h"
#include "user_fixture.h"

namespace {

using namespace user_test;

struct BoxCase {
  const char* name;
  UINT flags;
  std::vector<std::string> keys;  // "Enter", "Esc", "Tab", or one character
  int answer;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

// Presses the case's keys, one each time the box waits for input.
void AnswerWith(std::vector<std::string> keys) {
  auto left = std::make_shared<std::vector<std::string>>(std::move(keys));
  win::user::SetIdleHook([left](const win::user::IdleState& s) {
    if (!s.blocked) return false;
    if (left->empty()) {
      fprintf(stderr, "the box still waits after every key\n");
      std::abort();
    }
    std::string k = left->front();
    left->erase(left->begin());
    int vk = k == "Enter" ? VK_RETURN : k == "Esc" ? VK_ESCAPE : k == "Tab" ? VK_TAB : 0;
    if (vk) {
      win::user::InjectKey(vk, true);
      win::user::InjectKey(vk, false);
    } else {
      win::user::InjectChar(static_cast<unsigned char>(k[0]));
    }
    return true;
  });
}

class MessageBoxAnswers : public UserTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxAnswers, KeysGiveTheAnswerAndTheTraceRecordsIt) {
  const BoxCase& c = GetParam();
  TraceFile trace;
  AnswerWith(c.keys);
  EXPECT_EQ(MessageBox(0, "Go on?", "Title", c.flags), c.answer);
  char line[96];
  wsprintf(line, "message \"Title\" \"Go on?\" 0x%04x -> %d", c.flags, c.answer);
  EXPECT_EQ(trace.Lines(), std::vector<std::string>{line});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxAnswers,
    ::testing::Values(BoxCase{"OkEnter", MB_OK, {"Enter"}, IDOK},
                      BoxCase{"OkEscIsOk", MB_OK | MB_ICONINFORMATION, {"Esc"}, IDOK},
                      BoxCase{"OkCancelEsc", MB_OKCANCEL, {"Esc"}, IDCANCEL},
                      BoxCase{"TabMovesTheDefault", MB_OKCANCEL, {"Tab", "Enter"}, IDCANCEL},
                      BoxCase{"SecondButtonIsDefault", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, {"Enter"}, IDNO},
                      BoxCase{"YesNoIgnoresEsc", MB_YESNO, {"Esc", "Enter"}, IDYES},
                      BoxCase{"LetterPicksAButton", MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION, {"i"}, IDIGNORE},
                      BoxCase{"SystemModalRetry", MB_RETRYCANCEL | MB_ICONHAND | MB_SYSTEMMODAL, {"Enter"}, IDRETRY},
                      BoxCase{"TaskModalYesNoCancel", MB_YESNOCANCEL | MB_TASKMODAL | MB_DEFBUTTON3, {"Enter"}, IDCANCEL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserTest, NullCaptionShowsErrorAndEmptyStaysEmpty) {
  TraceFile trace;
  AnswerWith({"Enter", "Enter"});
  MessageBox(0, "a", nullptr, MB_OK);
  MessageBox(0, "b", "", MB_OK);
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{R"(message "Error" "a" 0x0000 -> 1)",
                                                     R"(message "" "b" 0x0000 -> 1)"}));
}

// Long texts wrap as Windows wraps them: the box grows wider up to about
// 5/8 of the screen and then taller.
TEST_F(UserTest, BoxIsSizedToItsText) {
  RECT small{}, large{};
  auto measure = [](RECT* out) {
    win::user::SetIdleHook([out](const win::user::IdleState& s) {
      if (!s.blocked) return false;
      win::user::Window* box = win::script::InputWindow();
      if (!box) std::abort();
      GetWindowRect(box->handle, out);
      win::user::InjectKey(VK_RETURN, true);
      return true;
    });
  };
  measure(&small);
  MessageBox(0, "Short.", "T", MB_OK);
  measure(&large);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "words upon words ";
  MessageBox(0, text.c_str(), "T", MB_OK);
  int screen = GetSystemMetrics(SM_CXSCREEN);
  EXPECT_LT(small.right - small.left, screen / 2);
  EXPECT_GT(large.right - large.left, small.right - small.left);
  EXPECT_LE(large.right - large.left, screen * 5 / 8 + 2 * GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_GT(large.bottom - large.top, 2 * (small.bottom - small.top)) << "the long text wrapped onto many lines";
  EXPECT_GE(large.left, 0);
}

}  // namespace
