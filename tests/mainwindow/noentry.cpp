// A real library that lacks the modules' entry points.
extern "C" __attribute__((visibility("default"))) int sortdemo_no_kit()
{
    return 0;
}
