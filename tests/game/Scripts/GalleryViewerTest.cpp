/*
 * Tests a picture viewer that is opened with a list, a start index and a closing action. The
 * fixture builds a fresh scene before each test, which then drives the viewer through Open, Step,
 * Close or the arrow buttons and reads back the index, the shown picture, the arrows and the view.
 * Pictures are told apart by name, "P0" being the first of a list.
 */
#include <string>
#include <vector>

#include "ViewerScene.h"

namespace {

namespace ui = engine::ui;
using gametest::ViewerFixture;

class GalleryViewerTest : public ViewerFixture {
protected:
    void SetUp() override { buildViewer(); }
};

TEST_F(GalleryViewerTest, OpenClampsTheStartIndexIntoTheList) {
    struct Case {
        int count;
        int start;
        int index;
        std::string shown;
    };
    // Three pictures end at index 2, so a start of 5 becomes 2 and a start of -1 becomes 0. A
    // single picture leaves only index 0, whatever the start.
    const std::vector<Case> cases = {
        {3, 5, 2, "P2"}, {3, -1, 0, "P0"}, {3, 1, 1, "P1"}, {1, 7, 0, "P0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} pictures from {}", c.count, c.start));
        open(c.count, c.start);
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(viewer->currentIndex(), c.index);
        EXPECT_EQ(shown(), c.shown);
    }
}

TEST_F(GalleryViewerTest, AnEmptyListKeepsThePreviousPictureAndShowsNoArrow) {
    open(2, 1);
    // An empty list has no last index to clamp to, so the start of 4 must end at 0 and not at -1.
    // Nothing replaces the image, which is why P1 from the earlier open stays.
    viewer->Open({}, 4, nullptr);
    EXPECT_EQ(viewer->currentIndex(), 0);
    EXPECT_EQ(shown(), "P1");
    EXPECT_FALSE(leftArrow->object().activeSelf());
    EXPECT_FALSE(rightArrow->object().activeSelf());
}

TEST_F(GalleryViewerTest, ArrowsAreActiveOnlyTowardsPicturesThatExist) {
    struct Case {
        int count;
        int start;
        bool left;
        bool right;
    };
    const std::vector<Case> cases = {
        {1, 0, false, false}, {3, 0, false, true}, {3, 1, true, true}, {3, 2, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} pictures at {}", c.count, c.start));
        open(c.count, c.start);
        EXPECT_EQ(leftArrow->object().activeSelf(), c.left);
        EXPECT_EQ(rightArrow->object().activeSelf(), c.right);
    }
}

TEST_F(GalleryViewerTest, TheRightArrowPagesAtOnceAndKeepsTheArrowsShown) {
    open(3);
    frame();
    // The view is moved and doubled by hand so that the checks after the click prove that paging
    // resets position, scale and zoom.
    viewer->displayImage->rectTransform().anchoredPosition = {30, 40};
    viewer->displayImage->rectTransform().localScale = 2.0f;
    rightArrow->onClick.invoke();
    EXPECT_EQ(shown(), "P1");
    EXPECT_EQ(viewer->currentZoom(), 1.0f);
    EXPECT_EQ(imagePosition(), (ui::Vec2{0, 0}));
    EXPECT_EQ(imageScale(), 1.0f);
    // After paging by an arrow button the arrows must still be at full alpha once this time has
    // passed, whereas untouched arrows fade out.
    run(3.0);
    EXPECT_TRUE(viewer->arrowsShown());
    EXPECT_EQ(alpha(leftArrow), 1.0f);
    EXPECT_EQ(alpha(rightArrow), 1.0f);
    leftArrow->onClick.invoke();
    EXPECT_EQ(shown(), "P0");
}

TEST_F(GalleryViewerTest, TheArrowsFadeLinearlyInRealTimeAlsoWhileTheGameIsPaused) {
    // With game time stopped, a fade can only advance on real time. Two equal advances take the
    // alpha from 1 to 0.5 and then to 0, which shows that it is linear.
    engine.setTimeScale(0.0);
    open(3, 1);
    EXPECT_FLOAT_EQ(alpha(rightArrow), 1.0f);
    engine.advance(1.0, 0.25);
    EXPECT_NEAR(alpha(rightArrow), 0.5f, 1e-4);
    EXPECT_NEAR(alpha(leftArrow), 0.5f, 1e-4);
    engine.advance(1.0, 0.25);
    EXPECT_EQ(alpha(rightArrow), 0.0f);
    EXPECT_FALSE(viewer->arrowsShown());
    // Paging later shows an arrow that has become active at the hidden alpha.
    viewer->Step(1);
    // Index 2 is the end of the list, so paging back is possible, yet Step alone does not bring
    // the alpha back.
    EXPECT_TRUE(leftArrow->object().activeSelf());
    EXPECT_EQ(alpha(leftArrow), 0.0f);
}

TEST_F(GalleryViewerTest, CloseRunsTheActionOfTheLastOpenOnce) {
    int first = 0;
    int second = 0;
    viewer->Open(gametest::pictures(2), 0, [&] { ++first; });
    // Opening again replaces the closing action of the first call without running it.
    viewer->Open(gametest::pictures(2), 1, [&] { ++second; });
    viewer->Close();
    EXPECT_FALSE(isOpen());
    viewer->Close();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(GalleryViewerTest, CloseRestoresTheViewAndTheBackground) {
    open(2);
    background->color = kBase.withAlpha(0.1f);
    viewer->displayImage->rectTransform().localScale = 3.0f;
    viewer->Close();
    EXPECT_EQ(background->color, kBase);
    EXPECT_EQ(imageScale(), 1.0f);
    EXPECT_EQ(closedCount, 1);
}

TEST_F(GalleryViewerTest, StepIgnoresMovesPastTheEnds) {
    open(2);
    viewer->Step(-1);
    EXPECT_EQ(viewer->currentIndex(), 0);
    // The first step reaches the last index, 1; the second is dropped and does not wrap round to
    // 0.
    viewer->Step(1);
    viewer->Step(1);
    EXPECT_EQ(viewer->currentIndex(), 1);
    EXPECT_EQ(shown(), "P1");
}

TEST_F(GalleryViewerTest, TheFittedSizeKeepsThePicturesAspect) {
    auto& rect = displayImage->rectTransform();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.sizeDelta = {1080, 1920};
    displayImage->preserveAspect = true;
    // The width is the tighter limit: 1080 / 2000 = 0.54, and 0.54 × 1000 gives the height of 540.
    viewer->Open({gametest::picture("wide", 2000, 1000)}, 0, nullptr);
    EXPECT_EQ(viewer->FittedSize(), (ui::Vec2{1080, 540}));
    displayImage->preserveAspect = false;
    EXPECT_EQ(viewer->FittedSize(), (ui::Vec2{1080, 1920}));
}

TEST_F(GalleryViewerTest, PanningIsLimitedToWhereThePictureStillCoversTheViewport) {
    // Fitted 540 × 270 in the 540 × 960 viewport.
    displayImage->preserveAspect = true;
    viewer->Open({gametest::picture("wide", 1080, 540)}, 0, nullptr);
    // At scale 2 the picture is 1080 × 540. It overhangs the viewport by (1080 - 540) / 2 = 270 on
    // each side, but is lower than 960, so no vertical pan is left.
    EXPECT_EQ(viewer->Clamp({900, 300}, 2.0f), (ui::Vec2{270, 0}));
    EXPECT_EQ(viewer->Clamp({-900, -300}, 2.0f), (ui::Vec2{-270, 0}));
    EXPECT_EQ(viewer->Clamp({100, 0}, 1.0f), (ui::Vec2{0, 0}));
    // At scale 4 the height is 1080, which leaves (1080 - 960) / 2 = 60 of vertical pan.
    EXPECT_EQ(viewer->Clamp({0, 900}, 4.0f), (ui::Vec2{0, 60}));
}

TEST_F(GalleryViewerTest, ButtonsOnThePanelItselfAreDisabledWhenTheViewerIsEnabled) {
    auto& own = viewer->object().addComponent<ui::Button>();
    // The viewer is closed first so that open has to enable it again, and the button is switched
    // on by hand so that only that enabling can switch it off.
    viewer->Close();
    own.setEnabled(true);
    open(1);
    EXPECT_FALSE(own.enabled());
}

TEST_F(GalleryViewerTest, WithoutADisplayImageTheViewerStillOpensAndCloses) {
    viewer->displayImage = nullptr;
    open(3, 1);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(viewer->currentIndex(), 1);
    viewer->Close();
    EXPECT_EQ(closedCount, 1);
}

}  // namespace
