// The ToUnicode fix-up on the shapes of map Qt writes, and what it must
// leave alone: sources, counting ranges, anything outside a map.
#include <gtest/gtest.h>

#include "qt/PdfTextMap.h"

namespace qx70 {
namespace {

TEST(PdfTextMapTest, RadicalDestinationsBecomeTheirIdeographsInPlace) {
  const QByteArray before =
      "stream <2F42> outside a map\n"
      "begincmap\n"
      "2 beginbfchar\n<2F42> <2F42>\n<0003> <2FBC>\nendbfchar\n"
      "4 beginbfrange\n"
      "<0000> <0000> <0000>\n"
      "<0001> <0004> [<53EF> <2F3F> <0036> <2F83> ]\n"
      "<0005> <0005> <2E9F>\n"
      "<0006> <0007> <2F42>\n"
      "endbfrange\nendcmap\n<2F42>";
  const QByteArray after =
      "stream <2F42> outside a map\n"
      "begincmap\n"
      "2 beginbfchar\n<2F42> <6587>\n<0003> <9AD8>\nendbfchar\n"
      "4 beginbfrange\n"
      "<0000> <0000> <0000>\n"
      "<0001> <0004> [<53EF> <624B> <0036> <81EA> ]\n"
      "<0005> <0005> <6BCD>\n"
      "<0006> <0007> <2F42>\n"  // counts up from its destination: left alone
      "endbfrange\nendcmap\n<2F42>";
  QByteArray pdf = before;
  EXPECT_EQ(UnifyRadicalsInToUnicode(pdf), 5);
  EXPECT_EQ(pdf, after);
  EXPECT_EQ(UnifyRadicalsInToUnicode(pdf), 0);

  EXPECT_EQ(UnifiedIdeograph(u'\u2F00'), u'\u4E00');
  EXPECT_EQ(UnifiedIdeograph(u'\u2FD5'), u'\u9FA0');
  EXPECT_EQ(UnifiedIdeograph(u'\u6587'), u'\u6587');
  EXPECT_EQ(UnifiedIdeograph(u'A'), u'A');
}

}  // namespace
}  // namespace qx70
