#pragma once

#include <QImage>
#include <QObject>

/// Pictures of one image, plain or with a preset applied. An empty key stands for the plain image. Destroying the
/// source cancels whatever it still owes.
class IThumbnailSource : public QObject {
    Q_OBJECT

public:
    /// After its crop.
    virtual QSize PixelSize() const = 0;

    /// The plain image in the nearest size that is at hand; null when there is none.
    virtual QImage ClosestAtHand(QSize size) = 0;

    /// Asks for a picture, in place of an earlier request for that key.
    virtual void Request(const QString& key, QSize size) = 0;
    virtual void Cancel(const QString& key) = 0;

signals:
    /// `picture` is null when it could not be made.
    void done(const QString& key, const QImage& picture);
};
