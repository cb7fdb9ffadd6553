/*
 * Starts `RunApplication` with the product's wiring and returns its exit code.
 */
#include "standalonelib/RunApplication.h"
#include "standalonelib/Wiring.h"

int main(int argc, char** argv)
{
    return RunApplication(argc, argv, ProductWiring());
}
