// A screen header; including it from core/ goes up a floor.
#pragma once
