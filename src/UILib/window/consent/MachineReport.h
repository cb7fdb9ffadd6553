#pragma once

class Analytics;

/// Writes a report of its own on processor, memory, graphics and screens, unless the last is under six months old.
void SendMachineSpecs(Analytics& recorder);
