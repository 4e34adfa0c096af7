// Every program that opens an editor window: the system's GL libraries keep allocations in
// globals of libraries that go away with the module, which a leak check at exit reports.
// Address checking stays on under the sanitizer.
extern "C" int __lsan_is_turned_off()
{
    return 1;
}
