#include "app/GameApplication.h"

#include <optional>
#include <vector>

#include "app/ScreenWiring.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/playhouse/InitPhase4.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/AppConfig.h"
#include "core/Globals.h"
#include "core/Keys.h"
#include "core/MultiLanguage.h"
#include "core/NewDay.h"
#include "core/demoClass.h"
#include "frontend/SplashScreen.h"
#include "hud/Refills.h"
#include "platform/Device.h"
#include "platform/Seams.h"
#include "promotion/moreApp.h"
#include "render/SpriteFrame.h"
#include "rewards/AchivementsPopup.h"
#include "scene/Director.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
constexpr double kFrameInterval = 1.0 / 60.0;
constexpr int kSpineResetFirst = 1000;
// A stored value past this is corrupt (start-up writes 1000 every time); stopping here keeps a bad
// value from walking up to two billion keys at launch.
constexpr int kSpineResetLast = 1999;
const char* const kTranslationFile = "MultiLanguage.plist";
const char* const kAssetPack = "AssetPack1";

void appendOnce(std::vector<std::string>& list, const std::string& value) {
    for (const std::string& item : list) {
        if (item == value) return;
    }
    list.push_back(value);
}

void resetSkeletonFlags(ek::Settings& settings) {
    const int stored = settings.getIntegerForKey(keys::SpineResetData);
    if (stored >= kSpineResetFirst) {
        int last = stored;
        if (last > kSpineResetLast) {
            ek::log("SpineResetData %d is past %d; clearing up to %d only", stored, kSpineResetLast,
                    kSpineResetLast);
            last = kSpineResetLast;
        }
        for (int k = kSpineResetFirst; k <= last; ++k) {
            const std::string name = settings.getStringForKey(std::to_string(k));
            settings.setBoolForKey(ek::formatString(keys::SpineDataFlag, name.c_str()), false);
            settings.flush();
        }
    }
    storeInt(keys::SpineIndex, 1);
    storeBool(keys::IsAppOpenFirsTime_Spine, false);
    storeInt(keys::SpineResetData, kSpineResetFirst);
}

void setUpDesignResolution(ek::GLView* view) {
    const float designRatio = kDesignWidth / kDesignHeight;
    ek::log("Resolution design res width: %4.4f; height: %4.4f; ar: %4.4f;", kDesignWidth, kDesignHeight,
            designRatio);
    const ek::Size frame = view->getFrameSize();
    const float deviceRatio = frame.width / frame.height;
    ek::log("Resolution device res width: %4.4f; height: %4.4f; ar: %4.4f;", frame.width, frame.height,
            deviceRatio);
    ek::Size adjusted(kDesignWidth, kDesignHeight);
    if (deviceRatio > designRatio) {
        adjusted.width *= deviceRatio / designRatio;
    } else if (deviceRatio < designRatio) {
        adjusted.height *= designRatio / deviceRatio;
    }
    ek::log("Resolution final design res width: %4.4f; height: %4.4f; ar: %4.4f;", adjusted.width,
            adjusted.height, adjusted.width / adjusted.height);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ek::ResolutionPolicy::EXACT_FIT);
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    ek::log("Resolution width: %4.4f; height: %4.4f;", win.width, win.height);
    ek::log("Resolution WidthAdjust: %4.4f;", WidthAdjust);
    ek::log("Resolution HeightAdjust: %4.4f;", HeightAdjust);
}

void storeFirstLaunch(ek::Settings& settings, int today) {
    if (settings.getBoolForKey(keys::isLaunchFirstTime)) return;
    setTime();
    settings.setBoolForKey(keys::isLaunchFirstTime, true);
    settings.setIntegerForKey(keys::CurrentDayCount, 1);
    settings.setIntegerForKey(keys::InstallDate, today);
    settings.setIntegerForKey(keys::DailyBonusDate, today);
    settings.setIntegerForKey(keys::DailyBonusPopupDate, todayDate());
    settings.setBoolForKey(keys::TimeOver_Coin, true);
    settings.setBoolForKey(keys::TimeOver_Diamond, true);
    settings.setBoolForKey(keys::TimeOver_Toys, true);
    settings.setIntegerForKey(keys::LanguageID, 0);
    settings.flush();
}

void seedPlayAreas() {
    InitPhase1();
    InitPhase2();
    InitPhase3();
    InitPhase4();
    InitPhase5();
}

void keepAchievementsLayer() {
    // Retained for the whole run; a second launch in the same process releases the first run's
    // layer so it does not leak.
    if (AchivementsPopupObj) AchivementsPopupObj->release();
    AchivementsPopupObj = AchivementsPopup::create();
    if (AchivementsPopupObj) AchivementsPopupObj->retain();
}

void runShortcut(ek::Settings& settings, int id) {
    switch (id) {
        case 3:
            demoClass::showMoreAppWeb(appconfig::promotionPageLink().c_str());
            break;
        case 4:
            if (ek::Application* app = ek::Application::getInstance())
                app->openURL(appconfig::CommunityChatLink);
            break;
        case 5:
            demoClass::showMoreAppWeb(settings.getStringForKey(keys::youtubelink).c_str());
            break;
        case 6:
            if (settings.getBoolForKey(keys::NotificationRemove)) demoClass::RemoveDynamicAppShortCut(6);
            break;
        default:
            break;
    }
}

}  // namespace

void copyViewWiseResource(const std::string& /*source*/, const std::string& /*destination*/) {}

void GameApplication::initGLContextAttrs() {
    ek::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    ek::GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    wireScreens();
    ek::Director* director = ek::Director::getInstance();
    ek::Settings& settings = ek::Settings::getInstance();
    // A first start writes about a thousand keys: one transaction for the whole routine, so a kill
    // leaves none of them and the next start is a first start again.
    std::optional<ek::Settings::FlushGroup> firstStart;
    if (!settings.getBoolForKey(keys::isLaunchFirstTime)) firstStart.emplace(settings);

    if (!director->getOpenGLView()) director->setOpenGLView(ek::GLView::create(appconfig::GLViewName));
    ek::GLView* view = director->getOpenGLView();

    resetSkeletonFlags(settings);

    // Before a design resolution is set the window is the whole frame.
    const ek::Size window = view->getFrameSize();
    GlobalSizeX = window.width;
    GlobalSizeY = window.height;

    // The headless engine has no frame-statistics display, projection or depth buffer to switch.
    director->setAnimationInterval(kFrameInterval);
    frameCache = ek::SpriteFrameCache::getInstance();
    setUpDesignResolution(view);

    storeFloat(keys::Scale_Ratio, 1.0f);
    settings.setBoolForKey(keys::IsMSFirstTime, false);
    settings.setBoolForKey(keys::Ad_Gravity_Bottom, false);
    settings.flush();

    isIphone5 = true;
    loadTranslationTable(kTranslationFile);

    // Once only: a second launch in the same process must not list the identifiers twice.
    for (const char* id : appconfig::LeaderboardIds) appendOnce(LeaderboardId, id);

    CoinDestination = ek::Vec2(284.0f, 764.0f);
    ToyDestination = ek::Vec2(675.0f, 755.0f);
    isIphone5 = true;
    I5_Width = 130;
    DiamondDestination = ek::Vec2(477.0f, 755.0f);
    BtnScaleY = 0.8f;

    const int today = todayDayOfMonth();
    const int date = todayDate();
    storeFirstLaunch(settings, today);
    {
        // Markers and resets are stored together: a kill between them would keep yesterday's flags.
        ek::Settings::FlushGroup newDay(settings);
        storeInt(keys::LevelFinish_HeartEffect, -1);
        checkNewDayOn(today, date);
    }

    director->setAnimationInterval(kFrameInterval);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ek::ResolutionPolicy::EXACT_FIT);

    seedPlayAreas();

    LanguageID = settings.getIntegerForKey(keys::LanguageID);
    keepAchievementsLayer();
    ek::Device::setKeepScreenOn(true);

    DownloadAdsDataFromJson();
    DownloadAdsDataFromJson();
    DownloadMoreAppJson(appconfig::promotionListUrl());

    settings.setBoolForKey(keys::IsLocalAdsCreated, false);
    if (!settings.getBoolForKey(keys::isFirstTimeSetLevelReplay))
        settings.setIntegerForKey(keys::LevelForReplay, -1);
    settings.flush();

    // Once only, like the identifiers: the pack count decides how many title lists are shown, and
    // the file search path never repeats a folder.
    appendOnce(AssetPackNameList, kAssetPack);
    ek::FileUtils& files = ek::FileUtils::getInstance();
    files.addSearchPath(files.getWritablePath());

    storeInt(keys::CurrentLocalAdsCounter, 0);

    director->runWithScene(SplashScreen::createScene());
    demoClass::setMultiTouchOn(false);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    // Writes nothing, but the app may never come back: the log's rows go into the database file.
    ek::Settings::getInstance().checkpoint();
    ek::Director::getInstance()->pause();
    ek::AudioEngine* audio = ek::AudioEngine::getInstance();
    audio->pauseAllEffects();
    audio->setEffectsVolume(kBackgroundVolume);
    audio->setBackgroundMusicVolume(kBackgroundVolume);
}

void GameApplication::applicationWillEnterForeground() {
    ek::Director::getInstance()->resume();
    ek::AudioEngine* audio = ek::AudioEngine::getInstance();
    audio->resumeAllEffects();
    if (music == 1) audio->setBackgroundMusicVolume(1.0f);
    if (effect == 1) audio->setEffectsVolume(1.0f);

    ek::Settings& settings = ek::Settings::getInstance();
    if (AppResumedOnce && settings.getBoolForKey(keys::GameInPause)) demoClass::showAppOpenAds(false);
    AppResumedOnce = true;
    storeBool(keys::GameInPause, false);
    // An app left open past midnight gets today's draw now, not at its next cold start.
    CheckNewDay();

    if (!settings.getBoolForKey(keys::ShortCutClick)) return;
    storeBool(keys::ShortCutClick, false);
    runShortcut(settings, settings.getIntegerForKey(keys::ShortCutTap));
    storeInt(keys::ShortCutTap, 0);
}
