#pragma once

#include "RidingBot.h"

#include <filesystem>
#include <string>

namespace levels {

/// The course file of a level (content/courses/levelNN.json).
std::filesystem::path CourseFileOf(int level);

/// How the bot rides a course, read from the "ride" block of its course file: flip zones (chassis x from/to in
/// metres, release angle in degrees) and coast, brake and idle zones. An unreadable file, a missing block or a
/// key the bot does not know leaves `error` set and the plan empty.
BotPlan ReadPlan(const std::filesystem::path& courseFile, std::string& error);

/// The plan of a level's course; a fault is written to stderr and the plan is empty.
BotPlan PlanFor(int level);

} // namespace levels
