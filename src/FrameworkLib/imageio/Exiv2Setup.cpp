#include "FrameworkLib/imageio/Exiv2Setup.h"

#include "FrameworkLib/imageio/XMPLibInitContainer.h"

void InitializeExiv2()
{
    // Sidecars are read and exports written in every kind of run, some without a library; so the namespace is known
    // from the first use until the end of the run, whatever other containers come and go.
    static const XMPLibInitContainer run;
}
