#include "toolkit/qt/Platform.h"

#include <QtGui/qguiapplication_platform.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tk {
namespace {

void SayCannotStart(const char* program, const std::string& why)
{
    std::fprintf(stderr, "%s: cannot start: %s\n", program, why.c_str());
    std::fflush(stderr);
}

[[noreturn]] void CannotStart(const char* program, const std::string& why)
{
    SayCannotStart(program, why);
    std::exit(1);
}

// The socket a Wayland client connects to: WAYLAND_DISPLAY (a name in
// XDG_RUNTIME_DIR, or a path), "wayland-0" when that is not set.
bool WaylandDisplayExists()
{
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = QStringLiteral("wayland-0");
    if (!QDir::isAbsolutePath(name)) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        name = runtime + QLatin1Char('/') + name;
    }
    return QFileInfo::exists(name);
}

bool HasPlatformPlugin(const QString& pattern)
{
    for (const QString& dir : QCoreApplication::libraryPaths()) {
        if (!QDir(dir + QStringLiteral("/platforms")).entryList({pattern}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// Qt reports a window system it cannot reach with a few warnings and then
// aborts. While the application object is made, its messages are held back:
// a fatal one ends the process with one line, naming the first warning as
// the cause; otherwise they are passed on as they came.
struct StartMessages {
    static StartMessages*& Current()
    {
        static StartMessages* current = nullptr;
        return current;
    }
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        StartMessages* self = Current();
        // Qt's threads (the D-Bus one) may report while the main thread does.
        std::lock_guard<std::mutex> lock(self->mutex);
        if (type == QtFatalMsg) {
            std::string why = message.section(QLatin1Char('\n'), 0, 0).toStdString();
            for (const auto& held : self->held) {
                if (held.first == QtWarningMsg || held.first == QtCriticalMsg) {
                    why = held.second.section(QLatin1Char('\n'), 0, 0).toStdString();
                    break;
                }
            }
            // Qt is half way through starting, perhaps on another thread:
            // nothing is left that needs an orderly end.
            SayCannotStart(self->program, why);
            std::_Exit(1);
        }
        self->held.emplace_back(type, message);
        self->contexts.emplace_back(context.category != nullptr ? context.category : "");
    }

    const char* program = "";
    std::mutex mutex;
    QtMessageHandler previous = nullptr;
    std::vector<std::pair<QtMsgType, QString>> held;
    std::vector<std::string> contexts;
};

}  // namespace

std::unique_ptr<QApplication> StartGuiApplication(int& argc, char** argv)
{
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
            qputenv("QT_QPA_PLATFORM", "xcb");
        } else if (WaylandDisplayExists()) {
            if (!HasPlatformPlugin(QStringLiteral("libqwayland-*.so")))
                CannotStart(program,
                            "no X display (DISPLAY is not set), and the Qt Wayland platform plugin "
                            "(Debian package qt6-wayland) is not installed");
            qputenv("QT_QPA_PLATFORM", "wayland");
        } else {
            CannotStart(program, "no display: DISPLAY is not set and no Wayland display is running");
        }
    }

    // Kept for the life of the process: a thread of Qt's may still be
    // inside the handler when it is taken away again.
    static StartMessages messages;
    {
        std::lock_guard<std::mutex> lock(messages.mutex);
        messages.program = program;
        messages.held.clear();
        messages.contexts.clear();
    }
    StartMessages::Current() = &messages;
    messages.previous = qInstallMessageHandler(&StartMessages::Handle);
    // The windows' pictures go to the X server through the connection, not
    // shared memory: with shared memory Qt waits for the server to finish
    // reading before drawing into the same rows again, and the information
    // window draws its bottom strip anew every 100 ms, so each step was a
    // round trip that woke the program twice more. The setting is read once,
    // as the connection opens, and is not passed on to the programs that
    // OpenLink starts. A user's own choice stands.
    const bool setHere = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (setHere)
        qputenv("QT_XCB_NO_MITSHM", "1");
    std::unique_ptr<QApplication> app;
    {
        // Reading the font configuration (the system's and the user's files
        // and the font cache) takes about as long as Qt takes to reach the
        // window system, and neither needs the other: it is read on a thread
        // of its own meanwhile, and the first font asked for finds it ready.
        // The configuration is fontconfig's one for the process, the one Qt
        // would have read itself.
        const std::jthread fonts([] { FcInit(); });
        app = std::make_unique<QApplication>(argc, argv);
    }
    if (setHere)
        qunsetenv("QT_XCB_NO_MITSHM");
    qInstallMessageHandler(messages.previous);
    std::lock_guard<std::mutex> lock(messages.mutex);
    for (std::size_t i = 0; i < messages.held.size(); ++i) {
        const QMessageLogContext context(nullptr, 0, nullptr, messages.contexts[i].c_str());
        qt_message_output(messages.held[i].first, context, messages.held[i].second);
    }
    messages.held.clear();
    messages.contexts.clear();
    return app;
}

xcb_connection_t* XConnection()
{
    auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace tk
