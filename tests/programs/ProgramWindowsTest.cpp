// The editor's state, the calculator window and the viewer window are all named TForm1. One
// program that includes and links the three must build: a second global TForm1 would not compile
// here, and two moc'd classes of one name would not link.
#include "SlvAbac.h"
#include "TForm1.h"
#include "mainForm.h"

#include <gtest/gtest.h>

#include <set>
#include <typeindex>

namespace {

TEST(ProgramWindows, EachProgramKeepsItsTForm1ApartInOneProgram)
{
    EXPECT_STREQ(abaque::TForm1::staticMetaObject.className(), "abaque::TForm1");
    EXPECT_STREQ(imagecheck::TForm1::staticMetaObject.className(), "imagecheck::TForm1");

    // typeid of the editor's state needs its type information, which only the model library
    // defines: the model's TForm1 is linked in beside the two windows.
    const std::set<std::type_index> types{typeid(::TForm1), typeid(abaque::TForm1), typeid(imagecheck::TForm1)};
    EXPECT_EQ(types.size(), 3u);
}

} // namespace
