#include <QApplication>

#include <gtest/gtest.h>

// The workers, hand-overs and window locks need a window thread with real windows (offscreen), so
// this program makes its QApplication before the tests run.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
