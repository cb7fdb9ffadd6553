/*
 * Checks that the factory chooses the window's class by the pipeline kind, and that shared
 * ownership and a Qt parent work together whichever of them ends first.
 */
#include "look/ui/FilterWindowFactory.h"
#include "FrameworkLib/render/FilterRender.h"
#include "look/ui/VelumineWindow.h"
#include "support/LookTest.h"
#include "support/ProgramWindowServices.h"

#include <QPointer>

#include <typeinfo>

using FilterWindowFactory = LookTest;

TEST_F(FilterWindowFactory, MakesTheLookWindowForTheLooksKindAndAPlainWindowForAnyOther)
{
    QWidget parent;
    const struct {
        int kind;
        const std::type_info& type;
    } cases[] = {{kLookPipelineKind, typeid(VelumineWindow)},
                 {0, typeid(FilterWindow)},
                 {kLookPipelineKind + 1, typeid(FilterWindow)},
                 {-kLookPipelineKind, typeid(FilterWindow)}};
    for (const auto& [kind, type] : cases) {
        const std::shared_ptr<FilterWindow> window = CreateFilterWindow(ProgramWindowServices(), &parent, kind);
        ASSERT_TRUE(window) << kind;
        // On a dereferenced pointer typeid gives the actual class, so a plain FilterWindow is told
        // from one derived from it.
        EXPECT_EQ(typeid(*window), type) << kind;
        EXPECT_EQ(window->parentWidget(), &parent) << kind;
    }
    // Each window's only shared pointer ended with its pass of the loop, which must delete the
    // window although the parent lives on.
    EXPECT_TRUE(parent.findChildren<FilterWindow*>().isEmpty()) << "a window let go is deleted";

    const std::shared_ptr<FilterWindow> orphan =
        CreateFilterWindow(ProgramWindowServices(), nullptr, kLookPipelineKind);
    EXPECT_EQ(orphan->parentWidget(), nullptr);
}

TEST_F(FilterWindowFactory, AWindowWhoseParentGoesFirstIsDeletedOnce)
{
    std::shared_ptr<FilterWindow> window;
    QPointer<FilterWindow> watch;
    {
        QWidget parent;
        window = CreateFilterWindow(ProgramWindowServices(), &parent, kLookPipelineKind);
        // Becomes null when the window is destroyed, while the shared pointer does not notice.
        watch = window.get();
    }
    EXPECT_TRUE(watch.isNull());
    window.reset(); // Would delete the window a second time.
}
