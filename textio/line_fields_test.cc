#include "textio/line_fields.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace {


// A literal's bytes, zero bytes included.
template <std::size_t N>
std::string literal(const char (&text)[N]) { return std::string(text, N - 1); }

// Marks every field, so that the tests see where the fields are.
void bracket(ByteString& field) { field = "<" + field + ">"; }

ByteString edited(ByteString line, const std::function<void(ByteString&)>& edit) {
  editLineFieldsInPlace(line, edit);
  return line;
}

struct EditCase {
  std::string line;
  std::string edited;
};

TEST(EditLineFields, KeepsEveryByteBetweenFields) {
  const EditCase cases[] = {
      {"abc", "<abc>"},
      {"", ""},
      {"   ", "   "},
      {"  abc", "  <abc>"},
      {"a,b", "<a>,<b>"},
      {"[A, B]", "<[A>, <B]>"},
      {"[A,B,C]", "<[A>,<B>,<C]>"},
      {"a,", "<a>,"},
      {"a,  ", "<a>,  "},
      {"\"x,y\" ,z", "<\"x,y\" >,<z>"},
      {std::string("a\0b", 3), std::string("<a>\0<b>", 7)},
      {"a\rb", "<a\rb>"},
      {"\t\"-cpu=sh2a\",  -debug ", "\t<\"-cpu=sh2a\">,  <-debug >"},
  };
  for (const EditCase& c : cases)
    EXPECT_BYTES(c.edited, edited(c.line, bracket)) << testing_support::hexBytes(c.line);
}

TEST(EditLineFields, AnUneditedLineComesBackWhole) {
  const std::string line = literal(" \t\"a\", b ,,\"c,d\" e\0f\rg, ");
  EXPECT_BYTES(line, edited(line, [](ByteString&) {}));
}

// The fields the listing takes from a line: an empty one where only blanks
// stand between the line's start or a last comma and its line end, none
// where the data ends there.
TEST(FieldsAsRead, AnEmptyFieldBeforeALineEnd) {
  const struct {
    std::string line;
    bool hadLineEnd;
    std::vector<std::string> fields;
  } cases[] = {
      {"", true, {""}},
      {"", false, {}},
      {" \t", true, {""}},
      {"a,b", true, {"a", "b"}},
      {"a,", true, {"a", ""}},
      {"a, ", false, {"a"}},
      {literal("a\0"), true, {"a", ""}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> fields;
    for (const FieldSpan& span : fieldsAsRead(c.line, c.hadLineEnd))
      fields.push_back(c.line.substr(span.start, span.length));
    EXPECT_EQ(c.fields, fields) << testing_support::hexBytes(c.line) << " " << c.hadLineEnd;
  }
}

}  // namespace
}  // namespace hwsdup
