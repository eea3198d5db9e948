// An executable for the version-information tests to read; what it does when run does not matter.
int main()
{
    return 0;
}
