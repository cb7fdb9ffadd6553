/*
 * Times the look's renders inside this process and takes a digest of their result. A synthetic
 * picture becomes the working image, a `RenderJob` carries it with the look through the filter,
 * and a preview then goes on through the conversion for the screen. The source is made before the
 * clock starts, so the times cover rendering alone. The filter and pipeline factories are state
 * shared by the whole process: they have to be set before a render, and the digest swaps the
 * pipeline factory for a while, so these functions must not run at the same time.
 */
#include "bench/table/InProcessRenders.h"

#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/render/OutputRenderPipeline.h"
#include "look/filter/VelumineFilter.h"
#include "look/pipeline/VelumineRenderPipeline.h"
#include "ovlib/color/ColorManager.h"
#include "ovlib/image/Image.h"

#include <QCryptographicHash>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

/// The 15-bit ProPhoto working image that the cache keeps of an 8-bit picture.
std::shared_ptr<OVImageBuffer> WorkingImage(int width, int height)
{
    const Image<std::uint8_t> picture(*MakePicture(width, height));
    auto working =
        std::make_shared<Image<std::uint16_t>>(PixelOrganization::RGB(false, ColorSpaceId::ProPhotoRGB), picture.rect);
    for (int y = 0; y < height; ++y) {
        // The values are only stretched, not converted between the colour spaces: 255 becomes
        // 32768, the top of the 15-bit range, and 128 becomes 16448.
        std::ranges::transform(picture.Row(y), Image<std::uint16_t>(*working).Row(y).begin(),
                               [](std::uint8_t v) { return std::uint16_t(v * 32768 / 255); });
    }
    return working;
}

void SetUpLook()
{
    // The factory is registered before the facade is made, and the facade is kept until the
    // program ends. Later calls skip this block and only set the pipeline factory again.
    static const OwnedGeneralFilter facade = [] {
        SetFilterFactory(CreateFilter);
        return MakeGeneralFilter();
    }();
    SetRenderPipelineFactory(CreateLookPipeline);
}

/// Renders the look and converts it to 8-bit sRGB, in memory kept from render to render as the cache keeps it for
/// previews; null after a failure.
std::shared_ptr<OVImageBuffer> RenderForScreen(const std::shared_ptr<OVImageBuffer>& source, const LookValues& look,
                                               int parts)
{
    // Static, so that its memory, up to 128 MiB, outlives a render and the next pass can take it
    // up again. Both steps below draw on the same one.
    static PixelRecycler recycler(std::size_t{128} << 20);
    RenderJob job;
    job.partCount = parts;
    job.requestKind = 3; // the preview at its fit size
    job.SetFrames(source->rect, source->rect);
    job.source = source;
    job.params = ToParams(look);
    const auto rendered = RenderFilterImage(job, source->rect, nullptr, &recycler);
    if (!rendered)
        return nullptr;
    const PixelOrganization screen = PixelOrganization::RGB(false, ColorSpaceId::SRGB);
    return RenderOutputImage(rendered, rendered->rect, job.requestKind, 255, screen, ColorManager::GetProfile(screen),
                             parts, nullptr, &recycler);
}

// Runs `work` `repeats` times and returns the shortest time, since interruptions by the rest of
// the system can only lengthen a pass. One failed pass voids the whole measurement, and zero
// repeats give -1 as well.
template <typename Work>
double BestOf(int repeats, const Work& work)
{
    double best = -1;
    for (int pass = 0; pass < repeats; ++pass) {
        const auto started = std::chrono::steady_clock::now();
        if (!work())
            return -1;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

} // namespace

namespace InProcess {

double Preview(const LookValues& look, int repeats, int width, int height)
{
    SetUpLook();
    const auto source = WorkingImage(width, height);
    // The first pass also pays for filling the recycler; with more than one repeat, the best time
    // leaves that out.
    return BestOf(repeats, [&] { return RenderForScreen(source, look, QThread::idealThreadCount()) != nullptr; });
}

QByteArray PreviewDigest(const LookValues& look, int width, int height)
{
    static const OwnedGeneralFilter facade = [] {
        SetFilterFactory(CreateFilter);
        return MakeGeneralFilter();
    }();
    // The grain's clock held still, so that the pattern is the same in every run.
    SetRenderPipelineFactory([](int) { return std::make_shared<VelumineRenderPipeline>(0); });
    const auto source = WorkingImage(width, height);
    const auto screen = RenderForScreen(source, look, QThread::idealThreadCount());
    // Put back before the result is looked at, so that a failed render doesn't leave the held
    // clock in place for later ones.
    SetRenderPipelineFactory(CreateLookPipeline);
    if (!screen)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const Image<std::uint8_t> image(*screen);
    // Hashed row by row over the image's own rectangle, so that only pixel values enter the
    // digest. Neither the size nor the format is part of it.
    for (int y = image.rect.top; y < image.rect.bottom; ++y) {
        const auto row = image.Row(y);
        hash.addData(reinterpret_cast<const char*>(row.data()), int(row.size()));
    }
    return hash.result().toHex();
}

double Thumbnails(const std::vector<MediaParams>& looks, int repeats)
{
    SetUpLook();
    const auto source = WorkingImage(512, 341);
    return BestOf(repeats, [&] {
        // Each worker draws the next index from this counter, so a slow look holds up one thread
        // while the others carry on. With 10 looks, a worker that draws 10 or more is done. The
        // counter is local to the pass and starts from 0 each time.
        std::atomic<std::size_t> next = 0;
        std::atomic<bool> failed = false;
        const auto worker = [&] {
            for (std::size_t i = next++; i < looks.size(); i = next++) {
                RenderJob job;
                job.requestKind = 4; // a preset's thumbnail
                job.SetFrames(source->rect, IntRect(0, 0, 240, 160));
                job.source = source;
                job.params = looks[i];
                // The remaining looks are still rendered, but the pass then counts as failed and
                // its time is dropped.
                if (!RenderFilterImage(job, job.targetRect))
                    failed = true;
            }
        };
        std::vector<std::thread> threads;
        for (int i = 0; i < QThread::idealThreadCount(); ++i)
            threads.emplace_back(worker);
        // The threads use this pass's locals by reference, so they have to end before it returns;
        // only then is `failed` settled.
        for (std::thread& thread : threads)
            thread.join();
        return !failed;
    });
}

} // namespace InProcess
