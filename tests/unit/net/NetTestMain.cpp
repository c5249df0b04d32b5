#include <QCoreApplication>

#include <gtest/gtest.h>

// The transport runs on sockets driven by an event loop: the tests make the
// application object first and wait for each exchange in a local loop.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
