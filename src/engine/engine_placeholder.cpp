// engine_placeholder.cpp -- keeps the engine library non-empty until it lands
namespace wobblix::engine {
int kEnginePlaceholder = 0;
}
