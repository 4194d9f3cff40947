// Symbols the module exports; everything else stays hidden.
#pragma once

#define SELENE_EXPORT __attribute__((visibility("default")))
