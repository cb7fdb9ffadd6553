/*
 * Starts from the file's margins and the upright binned size, lets the camera rules and then the
 * preview rules change them, and can express the result as a rectangle on the unbinned sensor.
 */
#include "raw/develop/CameraFrame.h"

void ApplyCameraRules(const RawFileInfo& info, const RawGeometry& geometry, int binFactor,
                      const CameraMatrix& cameraMatrix, std::optional<Vector2<int>> previewSize,
                      CameraDevelopSettings& camera)
{
    const Vector2<int> size = info.fujiWidth != 0
                                  ? FujiUprightSize(Binned(info.fujiWidth, binFactor), Binned(info.size.y, binFactor))
                                  : Binned(geometry.visibleSize, binFactor);
    camera.margins = info.margins;
    camera.outputRect = {{0, 0}, Turned(size, geometry.orientation)};

    const std::string key = info.CameraKey();
    ApplyCameraDevelopSettings(key, cameraMatrix, {info.rawSize, IsQuarterTurn(geometry.orientation), binFactor},
                               camera);
    if (previewSize)
        ApplyPreviewAspectRules(key, *previewSize, camera);
}

IntRect KeptPartOfVisible(const RawFileInfo& info, const RawGeometry& geometry, std::optional<Vector2<int>> previewSize)
{
    CameraDevelopSettings camera;
    ApplyCameraRules(info, geometry, 1, {}, previewSize, camera);
    // Relative to the visible picture, so it is negative where a rule pulls the margins in: file
    // margins of 8 and 4 that are reset to 0 give -8 and -4.
    const Vector2<int> start = camera.margins - info.margins;
    return {start, start + Turned(camera.outputRect.Size(), geometry.orientation)};
}
