#include <QGuiApplication>

#include <gtest/gtest.h>

// Rendering needs a QGuiApplication for its fonts; no screen is used.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
