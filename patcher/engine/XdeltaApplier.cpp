#include "patcher/engine/XdeltaApplier.h"

XdeltaResult XdeltaApplier::Apply(IpsSource&, RomImage&, ByteSink*) { return XdeltaResult::ParseError; }
