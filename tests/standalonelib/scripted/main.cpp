// The program with a main window that does by itself what $WINDOW_SCRIPT says: "ok", "cancel", "wait", "fail" (to
// open), "throw" (from the event loop) or "environment" (print what it holds for programs it starts, then cancel). It
// prints the host kind, the number of images and a plug-in's colours first.

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/IHostAdapter.h"
#include "UILib/widgets/MainWindowBase.h"
#include "ovlib/color/OVColor.h"
#include "ovlib/system/Alerts.h"
#include "standalonelib/RunApplication.h"

#include <QDir>
#include <QTextStream>
#include <QTimer>

namespace {

const QByteArray kScript = qgetenv("WINDOW_SCRIPT");

class ScriptedWindow : public MainWindowBase {
public:
    void Initialize() override
    {
        SetAlertHook({}); // Nobody is there to close a message box.
        const MediaList images = DBManager::Instance()->GetItems(ItemType::Image);
        QTextStream out(stdout);
        out << "kind " << static_cast<int>(CurrentHostKind()) << ", images " << images.size();
        if (const IHostAdapter* host = CurrentHostAdapter(); host && host->GetHostKind() == HostKind::PlugIn)
            out << ", foreground " << host->GetForegroundColor().ToString() << ", background "
                << host->GetBackgroundColor().ToString();
        out << '\n';
        out.flush();
        if (kScript == "fail")
            throw std::runtime_error("no window");
        if (kScript == "wait")
            return;
        if (kScript == "environment")
            QTextStream(stdout) << "QT_HIGHDPI_AWARE=" << qgetenv("QT_HIGHDPI_AWARE") << '\n';

        QTimer::singleShot(0, this, [this, images] {
            if (kScript == "throw")
                throw std::bad_alloc();
            for (const MediaItemPtr& image : images)
                image->SetValue(Key::FilterMode, CodeToInt(FilterMode::BlackAndWhite));
            emit mainWindowClosed();
            hide();
        });
    }

    bool WasCancelled() const override { return kScript == "cancel" || kScript == "environment"; }
    void OfferToOpenImages() override {}
    void Reopen() override { show(); }
};

} // namespace

int main(int argc, char** argv)
{
    OverrideSystemAppSupportFolder(QDir::home().filePath("share"));
    Wiring wiring = ProductWiring();
    wiring.createMainWindow = [](const Services&, QWidget*, Importer&, Exporter&) {
        return std::make_shared<ScriptedWindow>();
    };
    return RunApplication(argc, argv, wiring);
}
