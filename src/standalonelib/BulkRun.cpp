#include "standalonelib/BulkRun.h"

#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/product/Product.h"
#include "ovlib/system/Alerts.h"
#include "standalonelib/BulkJobs.h"

#include <algorithm>

BulkRun::BulkRun(QString argument, Importer& importer, Exporter& exporter, const DBManager& library,
                 RunControl& control)
    : m_argument(std::move(argument)), m_importer(importer), m_exporter(exporter), m_library(library),
      m_control(control)
{}

void BulkRun::Run()
{
    connect(&m_exporter, &Exporter::FinishedRendering, this, [this](OVResult result) {
        // A rendering of a file that ends early is written, but lacks what the file lacks.
        const MediaList images = m_library.GetItems(ItemType::Image);
        const bool cut = std::ranges::any_of(images, [](const MediaItemPtr& image) { return image->EndsEarly(); });
        m_control.Quit(result.Succeeded() && !cut ? RunControl::End::Succeeded : RunControl::End::Failed);
    });
    try {
        // Every output takes a name that nothing had: no photograph, earlier output or planted link is written over.
        m_exporter.ExportItemsTo(PrepareBulkJobs(m_argument, m_importer, m_library), {.replaceExisting = false});
    } catch (const BulkError& error) {
        DisplayAlert(ProductName(), QString::fromStdString(error.what()));
        m_control.Quit(error.IsBadCommandLine() ? RunControl::End::InvalidCommandLine : RunControl::End::Failed);
    }
}
