#pragma once

#include "FrameworkLib/product/HostKind.h"

#include <QObject>
#include <QString>

#include <memory>

class ProgressAbortDelegate;
struct OVColor;

/// The application's interface to whoever started it. The operations keep their places, whatever a host answers.
class IHostAdapter : public QObject {
    Q_OBJECT

public:
    /// Stops being the adapter in use.
    ~IHostAdapter() override;

    virtual OVColor GetForegroundColor() const = 0;
    virtual OVColor GetBackgroundColor() const = 0;
    virtual bool IsOutputOnNewLayerAvailable() const = 0;
    /// Whether the mask stems from the layer's transparency and not from a selection.
    virtual bool IsMaskFromTransparency() const = 0;
    /// Whether the mask covers the whole image.
    virtual bool IsMaskFull() const = 0;
    /// Whether the kind is `HostKind::Standalone`.
    virtual bool IsStandalone() const = 0;
    /// The host's tag and version, for the usage report; may be empty.
    virtual QString GetHostDescription() const = 0;
    /// Whether the host brought the parameters of an earlier run.
    virtual bool HasStoredParameters() const = 0;
    virtual bool IsInSmartLayer() const = 0;
    virtual bool IsPlayedBackInAction() const = 0;
    virtual bool HasSelection() const = 0;
    virtual bool IsApplyingInNewLayer() const = 0;
    /// Whether the main window was shown in this run.
    virtual bool IsUIShown() const = 0;
    virtual HostKind GetHostKind() const = 0;

public slots:
    virtual void onOK() = 0;
    virtual void onCancel() = 0;
    virtual void onFinishedRendering(int imageId, int result) = 0;

public:
    /// 1 or 2 for the image of an image editor, 0 for other hosts.
    virtual int GetHostBytesPerChannel() const = 0;

    /// Through what a host that shows the final render's progress itself hears of it, and cancels it. A host that
    /// cancels also emits `cancelled`. Asked once for each final render.
    virtual std::shared_ptr<ProgressAbortDelegate> FinalRenderDelegate();

signals:
    /// The host wants the application to end.
    void exitApplication();
    /// Declared for hosts that would hand over files to render; none does.
    void RenderFiles(const QList<int>& imageIds);
    void showUI();
    void hideUI();
    /// Declared for hosts that would wait for the image's pyramid; none does.
    void ImagePyramidDone();
    /// Declared for hosts that would take images away; none does.
    void FilesRemoved(const QList<int>& imageIds);
    /// The user has cancelled the final render in the host.
    void cancelled();
};

/// The adapter in use; null while there is none.
IHostAdapter* CurrentHostAdapter();

/// Makes `adapter`, which the caller keeps owning, the one in use.
void SetCurrentHostAdapter(IHostAdapter* adapter);
