#pragma once
// Application services: which platform this is, whether this is a development run, opening a
// link, quitting, the screen's size, keeping the screen awake, the cursor, screenshots and the
// local time. The window backend
// (when there is one) carries out cursor and screen-saver requests; headless they are kept as
// state so tests can read them.
#include <functional>
#include <string>
#include <vector>

#include "platform/app/LocalDateTime.h"

namespace bd {

enum class RuntimePlatform { LinuxPlayer, Android, IPhone, OSX, Editor };

// A picture of the screen asked for by the game: the file, and how many times the screen's
// resolution it is drawn at.
struct ScreenshotRequest {
    std::string file;
    int scale = 1;
};

class Application {
public:
    // This desktop build is none of Android, iPhone or macOS.
    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    static bool isMobile() { return false; }
    // A development run (--dev): the developer console and its keys act.
    static bool developmentRun();
    static void setDevelopmentRun(bool on);

    // Opens a link with the desktop's opener, passing it as one argument (never a shell
    // command). Only http, https and market links are opened. False when refused or failed.
    static bool openUrl(const std::string& url);
    // Replaces the program that opens links (tests record the argument vector instead).
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void setLauncher(Launcher launcher);
    // The game's store page for this platform: the Android link on Android, the Apple link on
    // iPhone and macOS; other platforms have no store and open nothing (false).
    static bool openStorePage(const std::string& androidUrl, const std::string& appleUrl);

    static void quit();
    static bool quitRequested();
    static void resetQuit();

    static int screenWidth();
    static int screenHeight();
    static void setScreenSize(int width, int height);  // the window (or the offscreen target)

    static void setKeepScreenAwake(bool awake);
    static bool keepScreenAwake();
    static void setCursorVisible(bool visible);
    static bool cursorVisible();
    static void setCursorLocked(bool locked);
    static bool cursorLocked();

    // A PNG of the next drawn frame at `scale` times the screen's resolution (at least 1),
    // written by the app after drawing.
    static void captureScreenshot(const std::string& file, int scale = 1);
    // The pending request, cleared; its file is empty if there is none.
    static ScreenshotRequest takeScreenshotRequest();

    static LocalDateTime localNow() { return LocalDateTime::now(); }

    // How long the last frame really took, start to start, in milliseconds: measured on the
    // wall clock by a windowed run; 0 in a headless run, whose frames have no real length.
    static double realFrameMilliseconds();
    static void setRealFrameMilliseconds(double ms);

    // Called when cursor or screen-saver settings change, so a window can apply them.
    static void setBackendHook(std::function<void()> onChange);
};

}  // namespace bd
