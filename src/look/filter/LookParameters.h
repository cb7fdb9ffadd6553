#pragma once

/// Enters every parameter of the look into the registry, with its type, default, display name and group.
void RegisterLookParameters();
