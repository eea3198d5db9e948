// A program that is only there to be read: with no version record, or with one whose record the build adds.
int main()
{
    return 0;
}
