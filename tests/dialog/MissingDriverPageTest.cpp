#include "shell/MissingDriverPage.h"

#include <gtest/gtest.h>

#include <string>

TEST(MissingDriverPage, ButtonRectanglesIncludeTheirEdges) {
    struct Case {
        int16_t x, y;
        KDriverPageChoice choice;
    };
    const Case cases[] = {
        {400, 400, KDriverPageChoice::Continue}, {334, 362, KDriverPageChoice::Continue},
        {459, 479, KDriverPageChoice::Continue}, {600, 400, KDriverPageChoice::Download},
        {504, 362, KDriverPageChoice::Download}, {638, 479, KDriverPageChoice::Download},
        {100, 100, KDriverPageChoice::Continue}, {503, 400, KDriverPageChoice::Continue},
        {639, 400, KDriverPageChoice::Continue}, {600, 361, KDriverPageChoice::Continue},
        {600, 480, KDriverPageChoice::Continue}, {-5, -5, KDriverPageChoice::Continue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyDriverPageClick(c.x, c.y), c.choice) << c.x << ", " << c.y;
    }
}

TEST(MissingDriverPage, DownloadAddressEndsWithTheFixedPathAndQuery) {
    std::string address = GetDriverDownloadAddress();
    const std::string tail = "/download.php?name=nodriver";
    ASSERT_GT(address.size(), tail.size());
    EXPECT_EQ(address.substr(address.size() - tail.size()), tail);
    EXPECT_EQ(address.rfind("https://", 0), 0u);
}
